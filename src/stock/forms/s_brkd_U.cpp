/*
 * Lets the user give a stock card further barcodes, either as the stock's general barcode or tied
 * to one of its variant rows. The constructor lays the widgets out once; the first show then looks
 * at the card's variant rows and cuts the form down when there are none. The two commands take the
 * number from their edit and hand it to stock::addGeneralBarcode or stock::addVariantBarcode,
 * while the grids and the navigator work on the same data module's sources. Both commands run
 * inside runReported when a button starts them, so an error they raise ends there.
 */
#include "stock/forms/s_brkd_U.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "platform/colors.h"
#include "stock/barcode_entry.h"
#include "stock/card_form_rules.h"
#include "stock/field_names.h"
#include "stock/rule_context.h"
#include "stock/stock_state.h"
#include "ui/db_grid.h"
#include "ui/db_image.h"
#include "ui/db_navigation.h"
#include "ui/db_screen.h"
#include "stock/forms/form_parts.h"
#include "stock/forms/run_reported.h"
#include "ui/errors.h"
#include "ui/navigator.h"

namespace fields = stock::fields;

namespace {

// Both notes mark their line breaks with \r, so they must go through lines() before they reach the
// label.
const QString kNote = QStringLiteral("Alt Kırımla eşleştirilen barkodlar,\ralış satış ekranlarında okutulduğunda;\r"
                                     "aşağıdaki alanlar otomatik seçilir.");
const QString kNoVariantsNote = QStringLiteral(
    "Bu üründe alt kırımlar henüz oluşturulmamış.\rAlt kırımlar; Alış Faturası ekranında ürün girişi yaptığınızda "
    "otomatik oluşur.\rAlt Kırımla eşleştirilen barkodlar,\rAlış Satış ekranlarında okutulduğunda;\rRenk, Beden vb. "
    "otomatik seçilir.");

// QLabel breaks plain text at \n, so each \r is exchanged for one. The copy is what changes; the
// constant passed in stays as it is.
QString lines(const QString& text)
{
    return QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// "Alt": the variant row a barcode stands for, or "Genel" for the stock's general barcode (stored
// as -1). The link is written by the two commands, never typed, so the column is read-only.
ui::GridColumn generalOrVariantColumn()
{
    ui::GridColumn column{QString::fromLatin1(fields::kBarcodeVariantRow), QStringLiteral("Alt"), 50};
    column.alignment = Qt::AlignRight;
    column.readOnly = true;
    column.keyField = QString::fromLatin1(fields::kBarcodeVariantRow);
    // Changes what the cell shows, not what is stored: -1 is shown as "Genel", 12 stays 12, and a
    // null stays an empty value instead of being read as the number 0.
    column.value = [](const QVariant& number) -> QVariant {
        if (!number.isNull() && number.toDouble() < 0)
            return QStringLiteral("Genel");
        return number;
    };
    return column;
}

} // namespace

Ts_barkod_F::Ts_barkod_F(core::TData& data, QWidget* parent) : ui::Screen(parent), data_(data)
{
    setObjectName(QStringLiteral("s_barkod_F"));
    whileShown(stock::ruleContext().barcodeForm);
    addEditedSource(ui::editedSource(data_.source(QStringLiteral("s_barkod_S"))));
    build();
}

Ts_barkod_F::~Ts_barkod_F() = default;

// Creates the widgets from top to bottom and wires them. Nothing here depends on which card is
// current; that part waits for prepareOnShow, which is why the widgets it hides or rewrites are
// kept as members.
void Ts_barkod_F::build()
{
    auto* main = new QVBoxLayout(this);
    auto* name = new ui::DbLabel;
    name->setObjectName(QStringLiteral("DBText_cinsi"));
    name->bind(&data_.source(QStringLiteral("stok_S")), QStringLiteral("CINSI"));
    QFont large = name->font();
    large.setBold(true);
    // The product name is drawn 1.3 times as large as the label's own font, so 10 points become
    // 13.
    large.setPointSizeF(large.pointSizeF() * 1.3);
    name->setFont(large);
    main->addWidget(name);

    auto* middle = new QHBoxLayout;
    auto* listBox = new QGroupBox(QStringLiteral("Ürüne Ait Barkod Numaraları"));
    auto* listLayout = new QVBoxLayout(listBox);
    barcodes_ = new ui::DbGrid;
    barcodes_->setObjectName(QStringLiteral("DBGrid1"));
    barcodes_->setDataSource(&data_.source(QStringLiteral("s_barkod_S")));
    barcodes_->setColumns({{QStringLiteral("BARKOD_NUMARASI"), QStringLiteral(" BARKOD NUMARASI"), 170},
                           {QString::fromLatin1(fields::kBarcodeDescription), QStringLiteral(" AÇIKLAMA"), 170},
                           generalOrVariantColumn()});
    barcodes_->setEditable(true);
    barcodes_->setMultiSelect(true);
    listLayout->addWidget(barcodes_, 1);
    // The navigator gets the source the grid above shows, so its buttons act on the row that is
    // current in that grid.
    navigator_ = stock::makeBarcodeNavigator(&data_.source(QStringLiteral("s_barkod_S")), this,
                                             QStringLiteral("İptal Et"), QStringLiteral("Barkodu Sil"));
    listLayout->addWidget(navigator_);
    middle->addWidget(listBox, 3);

    auto* side = new QVBoxLayout;
    auto* generalBox = new QGroupBox(QStringLiteral("Yeni Genel Barkod Numarası"));
    auto* generalLayout = new QVBoxLayout(generalBox);
    general_ = new QLineEdit;
    general_->setObjectName(QStringLiteral("Edit_genel_barkod"));
    general_->setMaxLength(255);
    generalButton_ = new QPushButton(QStringLiteral("Genel Barkod Yap"));
    generalButton_->setObjectName(QStringLiteral("Button_genel_barkod"));
    generalLayout->addWidget(general_);
    generalLayout->addWidget(generalButton_);
    side->addWidget(generalBox);

    variantGroup_ = new QGroupBox(QStringLiteral("Yeni Alt Kırım Barkod Numarası"));
    auto* variantLayout = new QVBoxLayout(variantGroup_);
    variant_ = new QLineEdit;
    variant_->setObjectName(QStringLiteral("Edit_alt_barkod"));
    // Has to be no shorter than the limit of the general edit: text copied over from there would
    // otherwise be cut, and the two buttons would store different numbers for one scan.
    variant_->setMaxLength(255);
    variantLayout->addWidget(variant_);
    side->addWidget(variantGroup_);
    variantButton_ = new QPushButton(QStringLiteral("<=   Alt Kırımla Eşleştir"));
    variantButton_->setObjectName(QStringLiteral("Button_alt_barkod"));
    side->addWidget(variantButton_);
    choice_ = new QComboBox;
    choice_->setObjectName(QStringLiteral("ComboBox_alpha2"));
    // Must come before the lineEdit() call below, because a combo box that is not editable has no
    // line edit and returns null.
    choice_->setEditable(true);
    choice_->setMaxCount(20);
    choice_->addItems({QString(), QStringLiteral("BEDEN"), QStringLiteral("RENK"), QStringLiteral("BEDEN, RENK"),
                       QStringLiteral("BEDEN, RENK, DEPO"), QStringLiteral("DEPO"), QStringLiteral("BEDEN, DEPO"),
                       QStringLiteral("RENK, DEPO"), QStringLiteral("BEDEN, RENK, DEPO, KODU, PARTİ"), QString()});
    // The index counts the empty first item: 0 is empty, 1 \"BEDEN\", 2 \"RENK\", so 3 preselects
    // \"BEDEN, RENK\". Adding an item ahead of it shifts the default.
    choice_->setCurrentIndex(3);
    choice_->lineEdit()->setMaxLength(50);
    side->addWidget(choice_);
    note_ = new QLabel(lines(kNote));
    note_->setObjectName(QStringLiteral("Label_not"));
    note_->setWordWrap(true);
    side->addWidget(note_);
    side->addStretch();
    middle->addLayout(side, 2);
    main->addLayout(middle, 1);

    auto* variantsBox = new QGroupBox(QStringLiteral("Ürüne Ait Alt Kırımlar"));
    auto* variantsLayout = new QVBoxLayout(variantsBox);
    variants_ = new ui::DbGrid;
    variants_->setObjectName(QStringLiteral("DBGrid2"));
    variants_->setDataSource(&data_.source(QStringLiteral("sh_bky_S")));
    std::vector<ui::GridColumn> columns;
    // The captions come from stock::variantFieldCaption, looked up by field name, so a column
    // added here needs a name that function can caption.
    for (const char* field : {"BEDENNO", "RENK", "DEPONO", "RENKKODU", "PARTINO"})
        columns.push_back({QLatin1String(field), stock::variantFieldCaption(QLatin1String(field)), 110});
    variants_->setColumns(columns);
    variants_->setRowSelect(true);
    variants_->setMinimumHeight(110);
    variantsLayout->addWidget(variants_);
    main->addWidget(variantsBox);

    auto* bottom = new QHBoxLayout;
    auto* help = new QPushButton(QStringLiteral("?"));
    help->setObjectName(QStringLiteral("Image_yardim"));
    help->setToolTip(QStringLiteral("Bilgi"));
    bottom->addWidget(help);
    bottom->addStretch();
    auto* exit = new QPushButton(QStringLiteral("Çıkış"));
    exit->setObjectName(QStringLiteral("Button_cikis"));
    bottom->addWidget(exit);
    main->addLayout(bottom);

    // textChanged also fires when code sets the text, so clearing the general edit clears the
    // variant edit as well. The link runs one way: typing in the variant edit leaves the general
    // one alone.
    connect(general_, &QLineEdit::textChanged, variant_, &QLineEdit::setText);
    // Enter in a new-barcode box adds the barcode as its button does (a scanner ends with Enter).
    general_->setProperty("kvKeepsEnter", true);
    variant_->setProperty("kvKeepsEnter", true);
    // Goes through the button and not straight to the command, so Enter gets the same error
    // reporting as a click.
    connect(general_, &QLineEdit::returnPressed, generalButton_, &QPushButton::click);
    connect(variant_, &QLineEdit::returnPressed, this, [this] {
        if (variantButton_->isEnabled())
            variantButton_->click();
    });
    connect(generalButton_, &QPushButton::clicked, this,
            [this] { stock::runReported([this] { makeGeneralBarcode(); }); });
    connect(variantButton_, &QPushButton::clicked, this, [this] { stock::runReported([this] { matchVariant(); }); });
    connect(help, &QPushButton::clicked, this, &Ts_barkod_F::showHelp);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    resize(760, 560);
}

// Qt sends a show event each time the window appears again, but the preparation belongs to the
// first one. The flag is set before the work, so a preparation that raises an error is not
// repeated on a later show.
void Ts_barkod_F::showEvent(QShowEvent* event)
{
    ui::Screen::showEvent(event);
    if (prepared_)
        return;
    prepared_ = true;
    stock::runReported([this] { prepareOnShow(); });
}

// Fits the form to the card. It runs once, so variant rows that appear while the form exists do
// not bring the hidden parts back.
void Ts_barkod_F::prepareOnShow()
{
    db::Table& rows = data_.sh_bky();
    // A closed table counts as having no variants, and isActive() is asked first so that isEmpty()
    // is not reached on a closed one.
    const bool noVariants = !rows.isActive() || rows.isEmpty();
    variantButton_->setEnabled(!noVariants);
    if (noVariants) {
        note_->setText(lines(kNoVariantsNote));
        QPalette grey = note_->palette();
        // 5395026 is 0x525252, the value 82 for red, green and blue alike: a dark grey. With three
        // equal parts the byte order of a TColor makes no difference.
        grey.setColor(QPalette::WindowText, platform::colors::fromTColor(5395026));
        note_->setPalette(grey);
        choice_->hide();
        variantGroup_->hide();
    }
    general_->setFocus();
}

// Stores the number from the general edit and gets the form ready for the next scan. An empty edit
// is passed on as it is; nothing is checked here.
void Ts_barkod_F::makeGeneralBarcode()
{
    // The text is copied first because the next line empties both edits through the textChanged
    // link. Clearing before the add also means that a failed add leaves the edit blank and not
    // holding the old number.
    const QString number = general_->text();
    general_->clear();
    stock::addGeneralBarcode(data_, number);
    general_->setFocus();
}

// Ties the number in the variant edit to a variant row. The method is public and can be called
// without the button, so it repeats the test for rows that prepareOnShow used to disable the
// button.
void Ts_barkod_F::matchVariant()
{
    db::Table& rows = data_.sh_bky();
    if (!rows.isActive() || rows.isEmpty())
        return;
    const QString number = variant_->text();
    variant_->clear();
    // The variant row is not passed along; the one that counts is the row selected in the variants
    // grid. The combo box is editable, so its text may be one of the listed combinations or
    // whatever the user typed.
    stock::addVariantBarcode(data_, number, choice_->currentText());
    general_->setFocus();
}

// Shows two messages in a row, each through ui::messages().
void Ts_barkod_F::showHelp()
{
    ui::messages().information(
        QStringLiteral("Bilgi"),
        QStringLiteral("Bu programda bir ürüne ait birden fazla barkod numarası "
                       "tanımlayabilirsiniz.\r\rÇünkü bazı stoklarda (özellikle ithal "
                       "ürünlerde); aynı ürüne ait birden fazla barkod numarası olabilir..\r"
                       "Bu ekran aracılığıyla dilediğiniz kadar barkod numarası ekleyebilirsiniz.."));
    ui::messages().information(QStringLiteral("Bilgi"),
                               QStringLiteral("Barkod tanımlama/ekleme işlemini de doğrudan "
                                              "barkod okuyucunuzla ürünü okutarak "
                                              "yapabilirsiniz.."));
}
