#include "ui/alt_letters.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTextEdit>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace ui {

namespace {

int keyOf(QChar c)
{
    return int(c.toUpper().unicode());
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

// "İ" is Shift with the "i" key on a Turkish keyboard (the key alone gives "i", whose mnemonic is
// "I"), so a mark on it would need Alt+Shift: it never carries one.
constexpr char16_t kCapitalDottedI = u'\u0130';

bool markable(QChar c)
{
    return usable(c) && c != QChar(kCapitalDottedI);
}

// A caption's letters in the order it would rather have them: word beginnings, letters inside
// words, digits; keys of `avoid` only after all others. One position per key; keys in `own` (the
// siblings' own marks) are never offered.
std::vector<std::pair<int, qsizetype>> choices(const QString& plain, const QSet<int>& own, const QSet<int>& avoid)
{
    std::vector<std::pair<int, qsizetype>> out;
    QSet<int> seen;
    auto offer = [&](auto wanted, bool avoided) {
        for (qsizetype i = 0; i < plain.size(); ++i) {
            const QChar c = plain.at(i);
            const int key = keyOf(c);
            if (!markable(c) || !wanted(i, c) || own.contains(key) || seen.contains(key)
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
    return qobject_cast<const QLineEdit*>(o) || qobject_cast<const QTextEdit*>(o)
        || qobject_cast<const QPlainTextEdit*>(o) || qobject_cast<const QAbstractSpinBox*>(o);
}

// A key press reaches a widget only when no shortcut of the window took it first, so an Alt
// letter seen here has no target.
class UnusedAltLetterGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !typesText(watched))
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers();
        if (!(mods & Qt::AltModifier) || (mods & Qt::ControlModifier))
            return false;
        const QString text = key->text();
        return !text.isEmpty() && text.at(0).isPrint();
    }
};

void assignToActions(const QList<QAction*>& actions)
{
    std::vector<QAction*> named;
    QStringList captions;
    for (QAction* a : actions) {
        if (a->isSeparator() || plainCaption(a->text()).trimmed().isEmpty())
            continue;
        named.push_back(a);
        captions << a->text();
    }
    const QStringList given = withAltLetters(captions);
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

QStringList withAltLetters(const QStringList& captions, const QSet<int>& taken)
{
    QStringList out = captions;
    QSet<int> own;
    std::vector<qsizetype> open;
    // Own marks first, in order: an earlier sibling keeps a shared letter.
    for (qsizetype i = 0; i < captions.size(); ++i) {
        const int key = altKey(captions.at(i));
        if (key == 0 || key == kCapitalDottedI || own.contains(key)) {
            open.push_back(i);
            continue;
        }
        own.insert(key);
    }
    // The others in order, each its first free choice; one with none free takes a letter from an
    // earlier sibling that can move to another of its choices (so every caption gets a letter
    // whenever the letters allow it).
    std::vector<std::vector<std::pair<int, qsizetype>>> options;
    for (qsizetype i : open)
        options.push_back(choices(plainCaption(captions.at(i)), own, taken));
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

void assignAltLetters(QMenuBar& bar)
{
    assignToActions(bar.actions());
}

void assignAltLetters(QMenu& menu)
{
    assignToActions(menu.actions());
}

void installUnusedAltLetterGuard()
{
    static QPointer<UnusedAltLetterGuard> installed;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || installed)
        return;
    installed = new UnusedAltLetterGuard(app);
    app->installEventFilter(installed);
}

void assignAltLetters(QTabWidget& tabs)
{
    QSet<int> taken;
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

} // namespace ui
