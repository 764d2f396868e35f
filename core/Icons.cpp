/*
 * Turns icon roles into resource paths, icons, pixmaps and picture buttons. The table of file
 * names is indexed by the role's number; t4Icon() and t4Pixmap() register the resources before
 * they load from them, while t4IconPath() only builds the text.
 */
#include "Icons.h"

#include <QAction>
#include <QPainter>
#include <QSvgRenderer>
#include <QToolButton>

// This stands outside the unnamed namespace because Q_INIT_RESOURCE cannot be used inside one. The
// static makes the registration happen once, however many icons are asked for.
static void initIconResources()
{
    // The icons live in the core library's resources, which a static library must register itself.
    static const bool done = [] {
        Q_INIT_RESOURCE(Icons);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

// File names by role, in the order of IconRole.
constexpr const char* kFiles[] = {
    "nuovo",
    "modifica",
    "annulla",
    "salva",
    "elimina",
    "stampa",
    "primo",
    "precedente",
    "successivo",
    "ultimo",
    "aiuto",
    "chiudi",
    "invia",
    "lookup",
    "lookup_resting",
    "scan",
    "label_print",
    "status_new",
    "status_edit",
    "carico",
    "scarico",
    "lock_retry_01",
    "lock_retry_02",
    "lock_retry_03",
    "lock_retry_04",
    "lock_retry_05",
    "lock_retry_06",
    "lock_retry_07",
    "lock_retry_08",
    "lock_retry_09",
    "lock_retry_10",
    "browser_back",
    "browser_forward",
    "browser_stop",
    "browser_home",
    "browser_reload",
    "browser_favourites",
    "browser_close",
    "calendar_previous",
    "calendar_next",
    "spin_up",
    "spin_down",
    "printer_setup",
    "login",
    "find",
    "anagrafiche",
    "codici_comuni",
    "titoli_anagrafici",
    "doc_fiscali",
    "anagrafica_ditta",
    "preferenze",
    "utenti",
    "agenda",
    "cassa",
    "emailer",
    "rubrica",
    "sommario",
    "guida",
    "aliquote_iva",
    "aspetti",
    "pagamenti",
    "sconti",
    "classi_articoli",
    "gruppi_articoli",
    "unita_di_misura",
    "articoli",
    "carico_scarico",
    "operazioni_magazzino",
    "statistiche",
    "promemoria",
    "banche",
    "promozioni",
    "live_update",
    "web_browser",
    "sottoscorta",
    "car_scar_da_ordine",
    "list_party",
    "list_article",
    "tree_group",
    "list_article_alarm",
    "program",
    "splash",
    "about",
};
// This compares the counts only: two names in the wrong order still compile and show the wrong
// pictures.
static_assert(std::size(kFiles) == static_cast<size_t>(IconRole::Count), "one file for each icon role");

} // namespace

QString t4IconPath(IconRole role)
{
    const auto i = static_cast<size_t>(role);
    // Count itself and anything beyond it give an empty path.
    if (i >= std::size(kFiles)) return {};
    return QStringLiteral(":/icons/") + QLatin1String(kFiles[i]) + QStringLiteral(".svg");
}

IconRole lockRetryFrame(int frame)
{
    // Frames run from 1 to 10 and others are clamped: 3 gives LockRetry1 + 2, 12 gives the tenth.
    // The ten roles must stay consecutive in IconRole.
    const int f = qBound(1, frame, 10);
    return static_cast<IconRole>(static_cast<int>(IconRole::LockRetry1) + f - 1);
}

QIcon t4Icon(IconRole role)
{
    initIconResources();
    if (role == IconRole::Lookup) {
        // The lookup button rests in its own look and shows the lookup picture under the mouse.
        QIcon icon(t4IconPath(IconRole::LookupResting));
        icon.addFile(t4IconPath(IconRole::Lookup), {}, QIcon::Active);
        return icon;
    }
    return QIcon(t4IconPath(role));
}

QPixmap t4Pixmap(IconRole role, QSize size)
{
    initIconResources();
    QSvgRenderer renderer(t4IconPath(role));
    if (!renderer.isValid()) return {};
    // An empty size stands for the picture's own size.
    if (size.isEmpty()) size = renderer.defaultSize();
    QPixmap pixmap(size);
    // A new pixmap has undefined contents, so it is cleared before the picture is drawn over it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

QAction* fnPictureButton(QToolButton* button, IconRole role, const QString& toolTip)
{
    // The button is the action's parent and deletes it. As default action it gives the button its
    // icon and tool tip, so later changes belong on the returned action.
    auto* action = new QAction(t4Icon(role), QString(), button);
    action->setToolTip(toolTip);
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    // A click leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    return action;
}
