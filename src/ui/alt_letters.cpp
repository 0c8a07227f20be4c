#include "ui/alt_letters.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <functional>
#include <map>
#include <optional>
#include <vector>

// The entry through which QtGui hands a key to the window's shortcuts (exported by QtGui for its
// test library, Qt 6): the same path a key from the window system takes.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace ui {

namespace {

// "İ" is Shift with the "i" key on a Turkish keyboard (the key alone gives "i", whose mnemonic is
// "I"), so Qt's own reading of a mark on it needs Alt+Shift.
constexpr char16_t kCapitalDottedI = u'\u0130';

// The key of a letter: as Qt reads a mnemonic, or, where the siblings reach "İ" by the "i" key,
// "İ" counts as "I".
int keyOf(QChar c, DottedCapitalI dotted = DottedCapitalI::NeverMarked)
{
    if (c == QChar(kCapitalDottedI) && dotted == DottedCapitalI::ReachedByTheIKey)
        return int(Qt::Key_I);
    return int(c.toUpper().unicode());
}

// The letter a key stands for on every keyboard: a Turkish letter is its Latin base ("Ş" is S,
// "Ö" is O, "İ" is I), which is all a US keyboard has. Two marks of one letter clash, and a mark
// on a Turkish letter also answers Alt with its base letter.
int letterOf(int key)
{
    if (key < 0x80 || key > 0xFFFF)
        return key;
    const QString base = QString(QChar(char16_t(key))).normalized(QString::NormalizationForm_D);
    if (!base.isEmpty() && base.at(0).unicode() < 0x80 && base.at(0).isLetter())
        return int(base.at(0).toUpper().unicode());
    return key;
}


// The position of the mark's letter in the plain caption.
std::optional<qsizetype> markIndex(const QString& caption)
{
    qsizetype plain = 0;
    for (qsizetype i = 0; i < caption.size(); ++i, ++plain) {
        if (caption.at(i) != QLatin1Char('&') || i + 1 >= caption.size())
            continue;
        if (caption.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return plain;
    }
    return std::nullopt;
}

int markedKey(const QString& caption, DottedCapitalI dotted)
{
    const std::optional<qsizetype> at = markIndex(caption);
    return at ? keyOf(plainCaption(caption).at(*at), dotted) : 0;
}

QString marked(const QString& plain, std::optional<qsizetype> at)
{
    QString out;
    out.reserve(plain.size() + 2);
    for (qsizetype i = 0; i < plain.size(); ++i) {
        if (at && *at == i)
            out += QLatin1Char('&');
        out += plain.at(i);
        if (plain.at(i) == QLatin1Char('&'))
            out += QLatin1Char('&');
    }
    return out;
}

bool usable(QChar c)
{
    return c.isLetterOrNumber();
}

// Where nothing else reaches it by the "i" key, "İ" never carries a mark.
bool markable(QChar c, DottedCapitalI dotted)
{
    return usable(c) && (c != QChar(kCapitalDottedI) || dotted == DottedCapitalI::ReachedByTheIKey);
}

// A caption's letters in the order it would rather have them: word beginnings, letters inside
// words, digits; letters of `avoid` only after all others. One position per letter (letterOf);
// letters in `own` (the siblings' own marks) are never offered.
std::vector<std::pair<int, qsizetype>> choices(const QString& plain, const QSet<int>& own, const QSet<int>& avoid,
                                               DottedCapitalI dotted)
{
    std::vector<std::pair<int, qsizetype>> out;
    QSet<int> seen;
    auto offer = [&](auto wanted, bool avoided) {
        for (qsizetype i = 0; i < plain.size(); ++i) {
            const QChar c = plain.at(i);
            const int key = letterOf(keyOf(c, dotted));
            if (!markable(c, dotted) || !wanted(i, c) || own.contains(key) || seen.contains(key)
                || avoid.contains(key) != avoided)
                continue;
            seen.insert(key);
            out.emplace_back(key, i);
        }
    };
    const auto wordStart = [&](qsizetype i, QChar c) { return c.isLetter() && (i == 0 || !usable(plain.at(i - 1))); };
    const auto letter = [](qsizetype, QChar c) { return c.isLetter(); };
    const auto any = [](qsizetype, QChar) { return true; };
    for (bool avoided : {false, true}) {
        offer(wordStart, avoided);
        offer(letter, avoided);
        offer(any, avoided);
    }
    return out;
}

bool typesText(const QObject* o)
{
    // An editable drop-down has the focus itself and hands its keys to its line edit directly,
    // past the application's filters: it is a text field of its own.
    if (const auto* combo = qobject_cast<const QComboBox*>(o))
        return combo->isEditable();
    return qobject_cast<const QLineEdit*>(o) || qobject_cast<const QTextEdit*>(o)
        || qobject_cast<const QPlainTextEdit*>(o) || qobject_cast<const QAbstractSpinBox*>(o);
}

void assignToActions(const QList<QAction*>& actions, DottedCapitalI dotted = DottedCapitalI::NeverMarked)
{
    std::vector<QAction*> named;
    QStringList captions;
    for (QAction* a : actions) {
        if (a->isSeparator() || plainCaption(a->text()).trimmed().isEmpty())
            continue;
        named.push_back(a);
        captions << a->text();
    }
    const QStringList given = withAltLetters(captions, {}, dotted);
    for (std::size_t i = 0; i < named.size(); ++i) {
        if (named[i]->text() != given.at(qsizetype(i)))
            named[i]->setText(given.at(qsizetype(i)));
        if (QMenu* sub = named[i]->menu())
            assignAltLetters(*sub);
    }
}

} // namespace

QString plainCaption(const QString& caption)
{
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size())
            ++i; // "&x" is x, "&&" is "&"
        else if (caption.at(i) == QLatin1Char('&'))
            continue;
        out += caption.at(i);
    }
    return out;
}

int altKey(const QString& caption)
{
    const std::optional<qsizetype> at = markIndex(caption);
    if (!at)
        return 0;
    return keyOf(plainCaption(caption).at(*at));
}

QStringList withAltLetters(const QStringList& captions, const QSet<int>& taken, DottedCapitalI dotted)
{
    QStringList out = captions;
    QSet<int> own;
    std::vector<qsizetype> open;
    QSet<int> takenLetters;
    for (int key : taken)
        takenLetters.insert(letterOf(key));
    // Own marks first, in order: an earlier sibling keeps a shared letter.
    for (qsizetype i = 0; i < captions.size(); ++i) {
        const int key = markedKey(captions.at(i), dotted);
        if (key == 0 || key == kCapitalDottedI || own.contains(letterOf(key))) {
            open.push_back(i);
            continue;
        }
        own.insert(letterOf(key));
    }
    // The others in order, each its first free choice; one with none free takes a letter from an
    // earlier sibling that can move to another of its choices (so every caption gets a letter
    // whenever the letters allow it).
    std::vector<std::vector<std::pair<int, qsizetype>>> options;
    for (qsizetype i : open)
        options.push_back(choices(plainCaption(captions.at(i)), own, takenLetters, dotted));
    std::map<int, std::size_t> holder; // key -> index into open
    std::vector<std::optional<qsizetype>> at(open.size());
    std::function<bool(std::size_t, QSet<int>&)> place = [&](std::size_t n, QSet<int>& tried) {
        for (const auto& [key, position] : options[n]) {
            if (tried.contains(key))
                continue;
            tried.insert(key);
            const auto held = holder.find(key);
            if (held == holder.end() || place(held->second, tried)) {
                holder[key] = n;
                at[n] = position;
                return true;
            }
        }
        return false;
    };
    for (std::size_t n = 0; n < open.size(); ++n) {
        bool placed = false;
        for (const auto& [key, position] : options[n])
            if (!holder.contains(key)) {
                holder[key] = n;
                at[n] = position;
                placed = true;
                break;
            }
        if (!placed) {
            QSet<int> tried;
            place(n, tried);
        }
    }
    for (std::size_t n = 0; n < open.size(); ++n)
        out[open[n]] = marked(plainCaption(captions.at(open[n])), at[n]);
    return out;
}

namespace {

// Qt reads a mark on "İ" as Alt+Shift+i; the "i" key alone with Alt opens the bar's menu marked so.
void answerTheIKey(QMenuBar& bar)
{
    QShortcut* iKey = bar.findChild<QShortcut*>(QStringLiteral("altLetterDottedI"), Qt::FindDirectChildrenOnly);
    QAction* dottedMenu = nullptr;
    for (QAction* a : bar.actions())
        if (const std::optional<qsizetype> at = markIndex(a->text()))
            if (plainCaption(a->text()).at(*at) == QChar(kCapitalDottedI))
                dottedMenu = a;
    if (!dottedMenu) {
        delete iKey;
        return;
    }
    if (!iKey) {
        iKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_I), &bar);
        iKey->setObjectName(QStringLiteral("altLetterDottedI"));
        iKey->setContext(Qt::WindowShortcut);
    }
    QObject::disconnect(iKey, &QShortcut::activated, nullptr, nullptr);
    QObject::connect(iKey, &QShortcut::activated, &bar, [bar = &bar, menu = QPointer<QAction>(dottedMenu)] {
        if (menu && menu->isEnabled() && menu->isVisible())
            bar->setActiveAction(menu);
    });
}

} // namespace

void assignAltLetters(QMenuBar& bar)
{
    assignToActions(bar.actions(), DottedCapitalI::ReachedByTheIKey);
    answerTheIKey(bar);
}

void assignAltLetters(QMenu& menu)
{
    assignToActions(menu.actions());
}

QSet<int> menuBarKeys(const QWidget* window)
{
    QSet<int> keys;
    if (!window)
        return keys;
    for (const QMenuBar* bar : window->findChildren<QMenuBar*>())
        if (bar->window() == window)
            for (const QAction* a : bar->actions())
                if (const int key = markedKey(a->text(), DottedCapitalI::ReachedByTheIKey))
                    keys.insert(key);
    return keys;
}

void assignAltLetters(QTabWidget& tabs, const QSet<int>& alsoAvoid)
{
    QSet<int> taken = alsoAvoid;
    if (QWidget* window = tabs.window()) {
        auto note = [&](const QString& caption) {
            if (const int key = altKey(caption))
                taken.insert(key);
        };
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
            note(b->text());
        for (QLabel* l : window->findChildren<QLabel*>())
            if (l->buddy())
                note(l->text());
        for (QGroupBox* g : window->findChildren<QGroupBox*>())
            note(g->title());
        for (QTabWidget* other : window->findChildren<QTabWidget*>())
            if (other != &tabs)
                for (int i = 0; i < other->count(); ++i)
                    note(other->tabText(i));
    }
    QStringList captions;
    for (int i = 0; i < tabs.count(); ++i)
        captions << tabs.tabText(i);
    const QStringList given = withAltLetters(captions, taken);
    for (int i = 0; i < tabs.count(); ++i)
        if (tabs.tabText(i) != given.at(i))
            tabs.setTabText(i, given.at(i));
}


namespace {

// One holder of an Alt letter in a window.
struct Claim {
    QString caption;                             // with its mark; empty for a shortcut
    int key = 0;                                 // the key it answers
    std::function<void(const QString&)> setText; // none for a shortcut
    QWidget* place = nullptr;                    // where it shows; none: everywhere
    DottedCapitalI dotted = DottedCapitalI::NeverMarked;
    QString name; // for the clash list
    int tab = -1; // the tab's index, for a tab's caption
};

// The pages of stacks (a tab widget's among them) a widget lies on, as stack and page index.
std::vector<std::pair<const QStackedWidget*, int>> pagesOf(const QWidget* w)
{
    std::vector<std::pair<const QStackedWidget*, int>> out;
    for (const QWidget* at = w; at && !at->isWindow(); at = at->parentWidget())
        if (const auto* stack = qobject_cast<const QStackedWidget*>(at->parentWidget()))
            out.emplace_back(stack, stack->indexOf(const_cast<QWidget*>(at)));
    return out;
}

// Whether two holders can show at once: not on different pages of one stack.
bool showTogether(const Claim& a, const Claim& b)
{
    if (!a.place || !b.place)
        return true;
    const auto pa = pagesOf(a.place);
    for (const auto& [stack, page] : pagesOf(b.place))
        for (const auto& [other, otherPage] : pa)
            if (stack == other && page != otherPage)
                return false;
    return true;
}

std::vector<Claim> claimsOf(QWidget& window)
{
    std::vector<Claim> shortcuts, menus, others;
    for (QAction* a : window.findChildren<QAction*>())
        for (const QKeySequence& sequence : a->shortcuts()) {
            if (sequence.count() != 1 || sequence[0].keyboardModifiers() != Qt::AltModifier)
                continue;
            const int key = int(sequence[0].key());
            if (key < 0x20 || key >= Qt::Key_Escape)
                continue;
            shortcuts.push_back({{}, key, {}, nullptr, DottedCapitalI::NeverMarked, sequence.toString()});
        }
    auto caption = [&](std::vector<Claim>& into, const QString& text, QWidget* place,
                       std::function<void(const QString&)> set, DottedCapitalI dotted = DottedCapitalI::NeverMarked) {
        if (const int key = markedKey(text, dotted))
            into.push_back({text, key, std::move(set), place, dotted, plainCaption(text).simplified()});
    };
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->window() != &window)
            continue; // a window of its own (a pop-up menu, a dialog made here)
        if (auto* bar = qobject_cast<QMenuBar*>(w)) {
            for (QAction* a : bar->actions())
                if (!a->isSeparator())
                    caption(menus, a->text(), bar, [a](const QString& t) { a->setText(t); },
                            DottedCapitalI::ReachedByTheIKey);
        } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                caption(others, tabs->tabText(i), tabs, [tabs, i](const QString& t) { tabs->setTabText(i, t); });
                if (!others.empty() && others.back().place == tabs && others.back().tab < 0)
                    others.back().tab = i;
            }
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            caption(others, button->text(), button, [button](const QString& t) { button->setText(t); });
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->buddy() && label->textFormat() != Qt::RichText)
                caption(others, label->text(), label, [label](const QString& t) { label->setText(t); });
        } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
            caption(others, box->title(), box, [box](const QString& t) { box->setTitle(t); });
        }
    }
    std::vector<Claim> all = std::move(shortcuts);
    for (auto* part : {&menus, &others})
        for (Claim& c : *part)
            all.push_back(std::move(c));
    return all;
}

} // namespace

void settleAltLetters(QWidget& window)
{
    std::vector<Claim> claims = claimsOf(window);
    for (std::size_t i = 0; i < claims.size(); ++i) {
        Claim& c = claims[i];
        QSet<int> taken;
        for (std::size_t j = 0; j < i; ++j)
            if (claims[j].key && showTogether(claims[j], c))
                taken.insert(letterOf(claims[j].key));
        if (!taken.contains(letterOf(c.key)) || !c.setText)
            continue;
        const QString plain = plainCaption(c.caption);
        QString given = withAltLetters({marked(plain, std::nullopt)}, taken, c.dotted).value(0);
        int key = markedKey(given, c.dotted);
        if (key == 0 || taken.contains(letterOf(key))) {
            given = marked(plain, std::nullopt);
            key = 0;
        }
        c.setText(given);
        c.caption = given;
        c.key = key;
    }
    for (QMenuBar* bar : window.findChildren<QMenuBar*>())
        if (bar->window() == &window)
            answerTheIKey(*bar); // the "i" key follows the menus' marks as they now stand
}

QStringList altLetterClashes(QWidget& window)
{
    const std::vector<Claim> claims = claimsOf(window);
    QStringList out;
    for (std::size_t i = 0; i < claims.size(); ++i)
        for (std::size_t j = i + 1; j < claims.size(); ++j)
            if (letterOf(claims[i].key) == letterOf(claims[j].key) && showTogether(claims[i], claims[j]))
                out << claims[i].name + QStringLiteral(" / ") + claims[j].name;
    return out;
}

std::vector<ShownAltLetter> shownAltLetters(QWidget& window)
{
    std::vector<ShownAltLetter> shown;
    for (const Claim& c : claimsOf(window)) {
        if (c.caption.isEmpty() || !c.place || !c.place->isVisible() || !c.place->isEnabled()
            || (c.tab >= 0 && !static_cast<QTabWidget*>(c.place)->isTabEnabled(c.tab)))
            continue;
        const std::optional<qsizetype> at = markIndex(c.caption);
        if (!at)
            continue;
        QObject* receiver = c.place;
        if (auto* tabs = qobject_cast<QTabWidget*>(c.place))
            receiver = tabs->tabBar();
        else if (c.key == int(Qt::Key_I) && c.dotted == DottedCapitalI::ReachedByTheIKey
                 && plainCaption(c.caption).at(*at) == QChar(kCapitalDottedI))
            receiver = c.place->findChild<QShortcut*>(QStringLiteral("altLetterDottedI"), Qt::FindDirectChildrenOnly);
        shown.push_back({c.name, plainCaption(c.caption).at(*at), receiver});
    }
    return shown;
}

namespace {

// Alt with a Latin letter that no shortcut of the window took: when a control shown on the window
// is marked on a Turkish letter with that base (Alt+S for "&Şimdi Yedekle", the only way a US
// keyboard has), the key goes to the window's shortcuts again as that letter, so the control
// answers as its own key would make it (a button is clicked, a tab opened, a label's field
// focused). Otherwise, on a text field, the key types nothing.
// What the letter's own key types ("ş" for Ş; the "i" key for İ).
QString typedText(QChar letter)
{
    if (letter == QChar(kCapitalDottedI))
        return QStringLiteral("i");
    return QString(letter).toLower();
}

class AltLetterKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (auto* menu = qobject_cast<QMenu*>(watched); menu && mods == Qt::NoModifier)
            return answeredInMenu(*menu, *key);
        if (!(mods & Qt::AltModifier) || (mods & Qt::ControlModifier))
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        // A key press goes on to the parents of a widget that leaves it: it is answered once, where
        // it was first delivered.
        QWidget* focused = QApplication::focusWidget();
        const bool first = focused ? widget == focused : widget->isWindow();
        if (first && mods == Qt::AltModifier && !key->isAutoRepeat() && answeredAsTurkishLetter(*widget, *key))
            return true;
        if (!typesText(watched))
            return false;
        const QString text = key->text();
        return !text.isEmpty() && text.at(0).isPrint();
    }

private:
    // In an open menu a letter alone chooses the entry marked on it: a Latin letter that no entry is
    // marked on reaches the one marked on a Turkish letter of that base ("&Çalışılan İşyeri" answers
    // c as well as ç), as the menu would answer that letter's own key.
    static bool answeredInMenu(QMenu& menu, const QKeyEvent& key)
    {
        const int latin = key.key();
        if (latin < int(Qt::Key_A) || latin > int(Qt::Key_Z) || key.isAutoRepeat())
            return false;
        QChar turkish;
        for (const QAction* a : menu.actions()) {
            if (a->isSeparator() || !a->isVisible() || !a->isEnabled())
                continue;
            const std::optional<qsizetype> at = markIndex(a->text());
            if (!at)
                continue;
            const QChar letter = plainCaption(a->text()).at(*at);
            const int own = keyOf(letter);
            if (own == latin)
                return false; // the menu's own letter
            if (letterOf(own) == latin && turkish.isNull())
                turkish = letter;
        }
        if (turkish.isNull())
            return false;
        QKeyEvent asTyped(QEvent::KeyPress, keyOf(turkish), Qt::NoModifier, typedText(turkish));
        QCoreApplication::sendEvent(&menu, &asTyped);
        return true;
    }

    static bool answeredAsTurkishLetter(QWidget& widget, const QKeyEvent& key)
    {
        const int latin = key.key();
        if (latin < int(Qt::Key_A) || latin > int(Qt::Key_Z))
            return false;
        QWidget* window = widget.window();
        if (!window)
            return false;
        for (const ShownAltLetter& shown : shownAltLetters(*window)) {
            const int own = keyOf(shown.letter);
            if (own == latin || letterOf(own) != latin)
                continue;
            return qt_sendShortcutOverrideEvent(&widget, key.timestamp(), own, Qt::AltModifier,
                                                typedText(shown.letter), false, 1);
        }
        return false;
    }
};

} // namespace

void installUnusedAltLetterGuard()
{
    static QPointer<AltLetterKeys> installed;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || installed)
        return;
    installed = new AltLetterKeys(app);
    app->installEventFilter(installed);
}

} // namespace ui
