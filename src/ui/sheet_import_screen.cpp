/*
 * Builds a dialog that maps spreadsheet columns to fields, and checks the entries before a run.
 * buildColumnPages fills boxes_, keyed by field; mappedColumns, storeMapping and restoreMapping
 * walk that map, so the pages have to be built before the first show. The mapping is read from the
 * layout store at that show and written back in done(). addRowRange must come before rowRange, and
 * addUpdateKeyGroup before updateKey and keyChanged, because they create the widgets the others
 * use. A check that fails warns the user and returns nothing, so the caller can stop.
 */
#include "ui/sheet_import_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/spreadsheet_error.h"
#include "platform/spreadsheet_reader.h"
#include "ui/file_picker.h"
#include "ui/layout_store.h"
#include "ui/messages.h"

namespace ui {

namespace {

const QString kFirstRowKey = QStringLiteral("import/firstRow");

// The longer prefix keeps the letters apart from the first row's key: a field named "firstRow" is
// stored under "import/column/firstRow", not "import/firstRow".
QString letterKey(const QString& field)
{
    return QStringLiteral("import/column/") + field;
}

// "A".."Z" -> 1..26, "AA".."CG" -> 27..85; anything else 0.
int columnNumber(const QString& letters)
{
    // indexOf gives -1 for a text that is not in the list, so adding 1 turns a miss into 0 and "A"
    // at index 0 into 1. The search is case-sensitive: "b" gives 0 as well.
    return int(SheetImportScreen::columnLetters().indexOf(letters)) + 1;
}

// The items are only suggestions. The box is editable, so any text can come back from it and
// rowRange has to parse what it reads.
QComboBox* numberBox(const QStringList& items)
{
    auto* box = new QComboBox;
    box->setEditable(true);
    box->addItems(items);
    // Filling an empty combo box selects its first item. Resetting the index leaves the box blank,
    // so rowRange asks for a row the user has not set instead of taking 1.
    box->setCurrentIndex(-1);
    box->setMinimumWidth(70);
    return box;
}

} // namespace

QStringList SheetImportScreen::columnLetters()
{
    // Built on the first call and shared afterwards. The order matters, because columnNumber takes
    // the position plus one as the column number. The last group stops at "CG", which gives 26 +
    // 26 + 26 + 7 = 85 entries.
    static const QStringList letters = [] {
        QStringList l;
        for (char c = 'A'; c <= 'Z'; ++c)
            l << QString(QLatin1Char(c));
        for (char first : {'A', 'B', 'C'})
            for (char c = 'A'; c <= 'Z' && !(first == 'C' && c > 'G'); ++c)
                l << QString(QLatin1Char(first)) + QLatin1Char(c);
        return l;
    }();
    return letters;
}

QString SheetImportScreen::openingNotice()
{
    return QStringLiteral(
        "Öncelikle, Bilgi Alınacak Excel Dosyasında Tek Sayfa (Sadece Sayfa1) Olmalıdır.\r\rExcelden bilgi "
        "aldırılabilmesi için, Başlangıç ve Bitiş satırları arası;\r\r-Satırlar (Kayıtlar) alt alta "
        "olmalıdır.\r-Satırlar "
        "arasında boş satırlar veya başlıklar vb. olmamalıdır.\r\r\rNotlar:\r\r- İşlem Tutarı alanlarında ondalık "
        "hanesi "
        "olarak virgül(,) kullanılabilir.\r- Binler ayıracı olarak herhangi bir simge (nokta,virgül, boşluk vb.) "
        "kullanılmamalıdır. \r\r-Tarih Alanı: gg.aa.yyyy formatında olmalıdır (örn: 30.12.2019) \r\r-Saat Alanı: "
        "HH:dd:ss "
        "formatında olmalıdır (örn: 23:59:59 ) \r\r\r\r(Excelden bilgi aldırma işlemini daha önce hiç yapmamışsanız, "
        "olaki "
        "hata yaptığınızda kayıt silmeniz kolay olsun diye; \rilk denemenizde sadece birkaç tane kayıt aldırmanız "
        "önerilir.)");
}

// Sets up only the frame: the top area, the tabs, the batch label and the button column. The row
// boxes and the key widgets stay null until addRowRange and addUpdateKeyGroup are called.
SheetImportScreen::SheetImportScreen(const QString& objectName, const QString& title, QWidget* parent) : Screen(parent)
{
    setObjectName(objectName);
    setWindowTitle(title);
    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* explanation = new QLabel(QStringLiteral("Excel dosyasında bulunan sütunların, programınızda aşağıdaki hangi "
                                                  "alana denk geldiğini belirterek sağdaki BAŞLAT butonuna basınız.."));
    explanation->setWordWrap(true);
    explanation->setObjectName(QStringLiteral("Label_aciklama"));
    left->addWidget(explanation);
    top_ = new QVBoxLayout;
    left->addLayout(top_);
    pages_ = new QTabWidget;
    // The stretch gives the tabs the spare height, so the texts above and below them stay compact.
    left->addWidget(pages_, 1);
    batch_ = new QLabel;
    batch_->setWordWrap(true);
    batch_->setObjectName(QStringLiteral("Label_toplu_islem"));
    left->addWidget(batch_);
    outer->addLayout(left, 1);
    buttons_ = new QVBoxLayout;
    outer->addLayout(buttons_);
    resize(1000, 640);
}

SheetImportScreen::~SheetImportScreen() = default;

void SheetImportScreen::buildColumnPages(const QStringList& pageTitles, const std::vector<ImportColumnBox>& boxes,
                                         int rowsPerColumn)
{
    // Becomes the first box in page order, which need not be the first entry of the given list.
    QComboBox* first = nullptr;
    for (int page = 0; page < pageTitles.size(); ++page) {
        auto* pageWidget = new QWidget;
        auto* pageLayout = new QVBoxLayout(pageWidget);
        auto* group = new QGroupBox(QStringLiteral("Sütun Bilgisi"));
        auto* grid = new QGridLayout(group);
        // Counts the boxes of this page only, so each page fills from its top left corner.
        int at = 0;
        for (const ImportColumnBox& b : boxes) {
            if (b.page != page)
                continue;
            // A box takes three grid columns: caption, combo box and the word after it. With 12
            // rows per column, the 14th box of a page (at = 13) lands in row 1, grid column 3.
            const int row = at % rowsPerColumn;
            const int column = (at / rowsPerColumn) * 3;
            auto* caption = new QLabel(b.caption);
            caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            auto* box = new QComboBox;
            box->setEditable(true);
            // The blank entry lets the user take a letter back; mappedColumns skips a field whose
            // box is empty.
            box->addItem(QString());
            box->addItems(columnLetters());
            box->setCurrentIndex(0);
            box->setObjectName(QStringLiteral("ComboBox_") + b.field);
            box->setFixedWidth(72);
            box->setMaxVisibleItems(20);
            caption->setBuddy(box);
            grid->addWidget(caption, row, column);
            grid->addWidget(box, row, column + 1);
            grid->addWidget(new QLabel(QStringLiteral("Sütunundan")), row, column + 2);
            // Field names must be unique over all pages. QMap::insert replaces an earlier entry,
            // so the first of two boxes for one field would stay on the page but no longer be read
            // or stored.
            boxes_.insert(b.field, box);
            captions_.insert(b.field, b.caption);
            if (!first)
                first = box;
            ++at;
        }
        // The row and the column after the last used ones take the spare space, which keeps the
        // boxes together at the top left.
        grid->setRowStretch(rowsPerColumn, 1);
        grid->setColumnStretch(grid->columnCount(), 1);
        pageLayout->addWidget(group);
        if (pageTitles.size() == 1 && pageTitles.front().isEmpty()) {
            pages_->tabBar()->hide();
            pages_->addTab(pageWidget, QString());
        } else {
            pages_->addTab(pageWidget, pageTitles[page]);
        }
    }
    // The user starts with the letters of the first page's first box.
    if (first)
        first->setFocus();
}

QPushButton* SheetImportScreen::addStartButton(const QString& objectName, const QString& text)
{
    auto* button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setMinimumHeight(48);
    button->setMaximumWidth(200);
    // The long captions wrap inside the button.
    auto* label = new QLabel(text, button);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    // Mouse events pass through the label to the button beneath it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Emptied so that the caption is not drawn a second time behind the label. The accessible name
    // keeps it available to screen readers.
    button->setText(QString());
    button->setAccessibleName(text);
    auto* inner = new QVBoxLayout(button);
    inner->setContentsMargins(4, 2, 4, 2);
    inner->addWidget(label);
    buttons_->addWidget(button);
    return button;
}

void SheetImportScreen::addRowRange(const QString& groupTitle)
{
    auto* group = new QGroupBox(groupTitle);
    auto* grid = new QGridLayout(group);
    QStringList first;
    for (int i = 1; i <= 20; ++i)
        first << QString::number(i);
    firstRow_ = numberBox(first);
    firstRow_->setObjectName(QStringLiteral("ComboBox_satir_baslangici"));
    lastRow_ = numberBox(first + QStringList{QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("500")});
    lastRow_->setObjectName(QStringLiteral("ComboBox_satir_bitisi"));
    grid->addWidget(new QLabel(QStringLiteral("Başlangıç Satırı")), 0, 0);
    grid->addWidget(firstRow_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Bitiş Satırı")), 1, 0);
    grid->addWidget(lastRow_, 1, 1);
    buttons_->addWidget(group);
}

QPushButton* SheetImportScreen::addExitButton(const QString& text)
{
    // The stretch pushes the exit button to the bottom. Whatever is added to the column later
    // lands below it, so this call belongs last.
    buttons_->addStretch(1);
    auto* exit = new QPushButton(text);
    exit->setObjectName(QStringLiteral("SpeedButton_cikis"));
    exit->setToolTip(QStringLiteral("Formu Kapat..      (Esc)"));
    // QDialog::reject ends in done(), so leaving by this button stores the mapping too.
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    buttons_->addWidget(exit);
    return exit;
}

void SheetImportScreen::setBatchNumber(int number, const QString& note)
{
    // The note follows the number directly and has to bring its own leading space. It is filled in
    // last, so a "%1" inside it stays plain text.
    batch_->setText(QStringLiteral("Toplu İşlem Numası : %1%2").arg(number).arg(note));
}

void SheetImportScreen::addUpdateKeyGroup(const QString& title)
{
    keyGroup_ = new QGroupBox(title);
    auto* keyLayout = new QHBoxLayout(keyGroup_);
    keyLayout->addWidget(new QLabel(QStringLiteral("Konumlanılacak Alan")));
    key_ = new QComboBox;
    key_->setEditable(true);
    key_->setObjectName(QStringLiteral("ComboBox_konumlanilacak_alan"));
    key_->setMinimumWidth(140);
    keyLayout->addWidget(key_);
    auto* boxesColumn = new QVBoxLayout;
    addMissing_ = new QCheckBox;
    addMissing_->setObjectName(QStringLiteral("CheckBox_bulunamazsa_eklensin"));
    addMissing_->setChecked(true);
    addEmptyKey_ = new QCheckBox;
    addEmptyKey_->setObjectName(QStringLiteral("CheckBox_konum_degeri_olmayan_eklenebilsin"));
    addEmptyKey_->setChecked(true);
    boxesColumn->addWidget(addMissing_);
    boxesColumn->addWidget(addEmptyKey_);
    keyLayout->addLayout(boxesColumn, 1);
    keyGroup_->setVisible(false);
    top_->addWidget(keyGroup_);
    // Connected after the three widgets exist, because keyChanged touches all of them. The call at
    // the end sets the captions and hides both check boxes while no key is chosen.
    connect(key_, &QComboBox::currentTextChanged, this, [this] { keyChanged(); });
    connect(addMissing_, &QCheckBox::toggled, this, [this] { keyChanged(); });
    keyChanged();
}

// Changes only captions and visibility. A hidden check box keeps its tick, so isChecked() alone
// does not tell whether the user could see the option.
void SheetImportScreen::keyChanged()
{
    const QString key = key_->currentText();
    addMissing_->setText(key + QStringLiteral(" aynı olan kayıt programda yoksa, eklensin."));
    addEmptyKey_->setText(QStringLiteral("Exceldeki, ") + key + QStringLiteral(" alanı boş kayıtlar da eklensin"));
    addMissing_->setVisible(!key.isEmpty());
    addEmptyKey_->setVisible(!key.isEmpty() && addMissing_->isChecked());
}

std::optional<QString> SheetImportScreen::updateKey(const QStringList& allWords, const QStringList& mappedWords)
{
    pages_->setCurrentIndex(0);
    keyGroup_->setVisible(true);
    const auto refuse = [this](const QString& text) {
        messages().warning(QStringLiteral("UYARI"), text);
        pages_->setCurrentIndex(0);
        key_->setFocus();
    };
    const QString key = key_->currentText().trimmed();
    if (key.isEmpty()) {
        // Refilled on each attempt without a key, so the choices follow the columns mapped at that
        // moment. This attempt still ends with nothing; the user picks a key and starts again.
        key_->clear();
        key_->addItems(mappedWords);
        // Without this the first word would be selected by the refill, and the next attempt would
        // take it as the user's choice.
        key_->setCurrentIndex(-1);
        keyChanged();
        refuse(mappedWords.isEmpty()
                   ? QStringLiteral("Lütfen, öncelikle hangi sütunların alınacağını işaretleyiniz.")
                   : QStringLiteral("Lütfen, hangi alan baz alınarak güncelleme yapılacağını belirtiniz."));
        return std::nullopt;
    }
    // The box is editable, so the key may be any typed text. With allWords "Ad" and "Tarih" and
    // mappedWords "Ad", the text "Adres" is refused here, while "Tarih" passes and is refused by
    // the next check.
    if (!allWords.contains(key)) {
        refuse(QStringLiteral("Konumlanılacak alanı lütfen listeden seçiniz"));
        return std::nullopt;
    }
    if (!mappedWords.contains(key)) {
        refuse(QStringLiteral("Seçtiğiniz alan, excelden alınacak sütunlar içerisinde belirtilmemiş"));
        return std::nullopt;
    }
    return key;
}

std::optional<std::pair<int, int>> SheetImportScreen::rowRange()
{
    const auto refuse = [this](QComboBox* box, const QString& text) {
        messages().warning(QStringLiteral("UYARI"), text);
        pages_->setCurrentIndex(0);
        box->setFocus();
    };
    const QString first = firstRow_->currentText().trimmed();
    const QString last = lastRow_->currentText().trimmed();
    if (first.isEmpty()) {
        refuse(firstRow_, QStringLiteral("Excel Dosyasındaki Kayıt Başlangıcı Satırını Belirtmeniz Gerekir!"));
        return std::nullopt;
    }
    if (last.isEmpty()) {
        refuse(lastRow_, QStringLiteral("Excel Dosyasındaki Kayıt Bitiş Satırını Belirtmeniz Gerekir!"));
        return std::nullopt;
    }
    bool firstOk = false;
    bool lastOk = false;
    // toInt reports failure for text such as "12a" and for numbers too large for an int. "0"
    // parses, and is refused by the test for values below 1.
    const int from = first.toInt(&firstOk);
    const int to = last.toInt(&lastOk);
    if (!firstOk || from < 1) {
        refuse(firstRow_, QStringLiteral("Başlangıç Satırı bir satır numarası olmalıdır: ") + first);
        return std::nullopt;
    }
    if (!lastOk || to < 1) {
        refuse(lastRow_, QStringLiteral("Bitiş Satırı bir satır numarası olmalıdır: ") + last);
        return std::nullopt;
    }
    return std::pair{from, to};
}

// Stops at the first bad box, in the order of the field names, since QMap is sorted by key. With
// no box filled in, the result is an empty map, which differs from the nullopt of a refusal.
std::optional<std::map<QString, int>> SheetImportScreen::mappedColumns()
{
    std::map<QString, int> columns;
    for (auto it = boxes_.cbegin(); it != boxes_.cend(); ++it) {
        const QString letters = it.value()->currentText().trimmed();
        if (letters.isEmpty())
            continue;
        const int number = columnNumber(letters);
        if (number <= 0) {
            // The arg call with two texts replaces both places in one pass, so a "%2" in the
            // caption is not mistaken for a placeholder.
            messages().warning(QStringLiteral("UYARI"),
                               QStringLiteral("\"%1\" alanının sütun harfi \"A\" ile \"CG\" arasında olmalıdır: %2")
                                   .arg(captions_.value(it.key()).trimmed(), letters));
            // Brings the tab holding the refused box to the front, so that the focus goes to a box
            // the user can see.
            for (int page = 0; page < pages_->count(); ++page)
                if (pages_->widget(page)->isAncestorOf(it.value()))
                    pages_->setCurrentIndex(page);
            it.value()->setFocus();
            return std::nullopt;
        }
        // For example, "AC" is at index 28 of the letters and is stored as 29.
        columns[it.key()] = number;
    }
    return columns;
}

std::unique_ptr<platform::SpreadsheetRowReader> SheetImportScreen::chooseAndRead(const QString& information)
{
    messages().information(QStringLiteral("Bilgi"), information);
    // A chooser set by setFileChooser replaces the dialog; the information message before it is
    // shown either way.
    const QString path = chooseFile_ ? chooseFile_()
                                     : chooseFileToOpen(this, QStringLiteral("ExceldenGiris"),
                                                        QStringLiteral("Excelden Giriş Yapılacak Dosyayı Seçiniz.."),
                                                        QStringLiteral("Excel dosyaları (*.xls *.xlsx *.csv)"));
    if (path.isEmpty())
        return nullptr;
    // Only SpreadsheetError is turned into a message; other exceptions go on to the caller. Null
    // therefore stands for both a cancelled choice and a reported failure.
    try {
        return platform::openSpreadsheetRows(path);
    } catch (const platform::SpreadsheetError& e) {
        messages().warning(QStringLiteral("UYARI"), e.message());
    }
    return nullptr;
}

// The texts are stored unchecked, and blank ones too, so that a cleared letter replaces the one
// stored earlier. The last row is not stored. A screen without a row range stores an empty first
// row.
void SheetImportScreen::storeMapping()
{
    LayoutStore& store = layoutStore();
    for (auto it = boxes_.cbegin(); it != boxes_.cend(); ++it)
        store.setValue(letterKey(it.key()), it.value()->currentText().trimmed());
    store.setValue(kFirstRowKey, firstRow_ ? firstRow_->currentText().trimmed() : QString());
    store.sync();
}

void SheetImportScreen::restoreMapping()
{
    LayoutStore& store = layoutStore();
    // A field with nothing stored is skipped, so a text the screen has put in its box beforehand
    // survives.
    for (auto it = boxes_.cbegin(); it != boxes_.cend(); ++it)
        if (store.contains(letterKey(it.key())))
            it.value()->setCurrentText(store.value(letterKey(it.key())).toString());
    if (firstRow_ && store.contains(kFirstRowKey))
        firstRow_->setCurrentText(store.value(kFirstRowKey).toString());
}

void SheetImportScreen::showEvent(QShowEvent* event)
{
    Screen::showEvent(event);
    // Done at the first show rather than in the constructor, because the boxes are added after
    // construction. Later shows leave the user's current entries alone.
    if (!restored_) {
        restored_ = true;
        restoreMapping();
    }
    // Over the screen, once it is painted.
    QTimer::singleShot(0, this, [this] { showNoticeOnce(); });
}

void SheetImportScreen::showNoticeOnce()
{
    if (noticeShown_)
        return;
    // Set before the message opens, so that another call arriving meanwhile returns at once.
    noticeShown_ = true;
    messages().information(QStringLiteral("LÜTFEN DİKKAT !"), openingNotice());
}

void SheetImportScreen::done(int result)
{
    // Runs for any result, so a cancelled import keeps its letters as well.
    storeMapping();
    Screen::done(result);
}

} // namespace ui
