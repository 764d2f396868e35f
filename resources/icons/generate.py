#!/usr/bin/env python3
"""Writes the program's icon set: flat 24 x 24 SVG pictures on one palette, plus the splash and about pictures.
Run it from this folder after changing a drawing; the SVG files are committed."""
import math

BLUE, DARK, GREEN, RED, AMBER, GREY, LIGHT, WHITE = (
    "#2f6db5", "#1f3f66", "#3c9a5f", "#c8453b", "#e0a526", "#6b7684", "#e6edf5", "#ffffff")


def svg(body, w=24, h=24):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f'{body}</svg>\n')


def rect(x, y, w, h, fill, r=1.5, stroke=None):
    s = f' stroke="{stroke}" stroke-width="1.5"' if stroke else ""
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="{fill}"{s}/>'


def circle(cx, cy, r, fill, stroke=None, sw=1.5):
    s = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}"{s}/>'


def path(d, fill="none", stroke=None, sw=2):
    s = f' stroke="{stroke}" stroke-width="{sw}" stroke-linecap="round" stroke-linejoin="round"' if stroke else ""
    return f'<path d="{d}" fill="{fill}"{s}/>'


def text(x, y, t, size, fill, weight="bold", anchor="middle"):
    return (f'<text x="{x}" y="{y}" font-family="sans-serif" font-size="{size}" font-weight="{weight}" '
            f'fill="{fill}" text-anchor="{anchor}">{t}</text>')


def doc(fill=WHITE):
    return path("M5 2h10l4 4v16H5z", fill, DARK, 1.5) + path("M15 2v4h4", "none", DARK, 1.5)


def badge(colour, inner):
    return circle(17, 17, 6, colour) + inner


PLUS = path("M17 14v6M14 17h6", stroke=WHITE)
PENCIL = path("M4 20l1-5L16 4l4 4L9 19z", AMBER, DARK, 1.5) + path("M14 6l4 4", stroke=DARK, sw=1.5)
MAGNIFIER = circle(10, 10, 6, LIGHT, BLUE, 2.5) + path("M14.5 14.5L21 21", stroke=BLUE, sw=3)
PRINTER = (rect(6, 2, 12, 7, WHITE, 1, DARK) + rect(2, 8, 20, 9, GREY, 2) + rect(6, 14, 12, 8, WHITE, 1, DARK)
           + path("M9 17h6M9 19.5h6", stroke=GREY, sw=1))
PERSON = circle(12, 7, 4.5, BLUE) + path("M3 22c0-6 4-9 9-9s9 3 9 9z", BLUE)
BOX = (path("M3 7l9-4 9 4v11l-9 4-9-4z", AMBER, DARK, 1.5) + path("M3 7l9 4 9-4M12 11v11", stroke=DARK, sw=1.5))
ENVELOPE = rect(2, 5, 20, 14, WHITE, 1.5, BLUE) + path("M3 6l9 7 9-7", stroke=BLUE, sw=1.5)
GEAR = (circle(12, 12, 6.5, GREY) + "".join(
    rect(10.5, 1.5, 3, 5, GREY, 0.5).replace("/>", f' transform="rotate({a} 12 12)"/>') for a in range(0, 360, 45))
        + circle(12, 12, 2.5, WHITE))
CROSS = path("M7 7l10 10M17 7L7 17", stroke=WHITE, sw=2.5)


def tri(points, fill):
    return path("M" + "L".join(f"{x} {y}" for x, y in points) + "z", fill)


def arrow(d, colour=BLUE):
    return path(d, stroke=colour, sw=3)


def lock_frame(i):
    dots = []
    for k in range(10):
        a = math.radians(k * 36 - 90)
        x, y = 12 + 8.5 * math.cos(a), 12 + 8.5 * math.sin(a)
        lit = (k == i) or (k == (i - 1) % 10)
        dots.append(circle(round(x, 2), round(y, 2), 2.2 if k == i else 1.6, BLUE if lit else LIGHT))
    return "".join(dots) + rect(9, 11, 6, 5, AMBER, 1) + path("M10 11V9.5a2 2 0 0 1 4 0V11", stroke=DARK, sw=1.2)


ICONS = {
    "nuovo": doc() + badge(GREEN, PLUS),
    "modifica": doc() + PENCIL.replace("M4 20", "M8 22"),
    "annulla": arrow("M9 5L4 10l5 5") + path("M4 10h10a6 6 0 0 1 0 12h-3", stroke=BLUE, sw=3),
    "salva": rect(3, 3, 18, 18, BLUE, 2) + rect(7, 3, 10, 6, WHITE, 0.5) + rect(6, 13, 12, 8, LIGHT, 0.5),
    "elimina": rect(5, 7, 14, 15, GREY, 1.5) + rect(3, 4, 18, 3, RED, 1) + rect(9, 1.5, 6, 3, RED, 1)
    + path("M9 10v9M12 10v9M15 10v9", stroke=WHITE, sw=1.5),
    "stampa": PRINTER,
    "primo": path("M5 5v14", stroke=BLUE, sw=3) + tri([(19, 5), (8, 12), (19, 19)], BLUE),
    "precedente": tri([(17, 4), (6, 12), (17, 20)], BLUE),
    "successivo": tri([(7, 4), (18, 12), (7, 20)], BLUE),
    "ultimo": path("M19 5v14", stroke=BLUE, sw=3) + tri([(5, 5), (16, 12), (5, 19)], BLUE),
    "aiuto": circle(12, 12, 10, BLUE) + text(12, 17.5, "?", 15, WHITE),
    "chiudi": rect(2, 2, 20, 20, RED, 4) + CROSS,
    "invia": tri([(2, 11), (22, 3), (14, 21)], BLUE) + path("M22 3L10 13v6", stroke=WHITE, sw=1.5),
    "lookup": rect(1, 1, 22, 22, BLUE, 4) + circle(10, 10, 5, WHITE, None) + circle(10, 10, 3, BLUE)
    + path("M14 14l5 5", stroke=WHITE, sw=3),
    "lookup_resting": rect(1, 1, 22, 22, LIGHT, 4, GREY) + circle(10, 10, 4.5, "none", GREY, 2)
    + path("M14 14l5 5", stroke=GREY, sw=2.5),
    "scan": rect(2, 10, 20, 9, GREY, 2) + path("M4 10l14-6", stroke=DARK, sw=2) + rect(4, 13, 16, 2, GREEN, 1),
    "label_print": path("M2 12l9-9h10v10l-9 9z", AMBER, DARK, 1.5) + circle(16.5, 7.5, 1.8, WHITE),
    "status_new": circle(12, 12, 10, GREEN) + path("M12 6v12M6 12h12", stroke=WHITE, sw=3),
    "status_edit": circle(12, 12, 10, AMBER) + path("M7 17l1-4 7-7 3 3-7 7z", WHITE),
    "carico": rect(3, 15, 18, 7, GREY, 1.5) + arrow("M12 2v11M7 8l5 5 5-5", GREEN),
    "scarico": rect(3, 15, 18, 7, GREY, 1.5) + arrow("M12 13V2M7 7l5-5 5 5", RED),
    "browser_back": circle(12, 12, 10, BLUE) + arrow("M13 7l-5 5 5 5M8 12h9", WHITE),
    "browser_forward": circle(12, 12, 10, BLUE) + arrow("M11 7l5 5-5 5M16 12H7", WHITE),
    "browser_stop": path("M8 2h8l6 6v8l-6 6H8l-6-6V8z", RED) + path("M8 8l8 8M16 8l-8 8", stroke=WHITE, sw=2.5),
    "browser_home": path("M2 12L12 3l10 9", stroke=BLUE, sw=2.5) + path("M5 11v11h5v-6h4v6h5V11", BLUE),
    "browser_reload": path("M20 12a8 8 0 1 1-3-6.2", stroke=GREEN, sw=3) + tri([(21, 2), (21, 9), (14, 8)], GREEN),
    "browser_favourites": path("M12 2l3 7h7l-5.5 4.5 2 7.5-6.5-4.5-6.5 4.5 2-7.5L2 9h7z", AMBER, DARK, 1),
    "browser_close": rect(2, 2, 20, 20, GREY, 4) + CROSS,
    "calendar_previous": tri([(16, 4), (7, 12), (16, 20)], GREY),
    "calendar_next": tri([(8, 4), (17, 12), (8, 20)], GREY),
    "spin_up": tri([(4, 16), (12, 7), (20, 16)], GREY),
    "spin_down": tri([(4, 8), (12, 17), (20, 8)], GREY),
    "printer_setup": PRINTER + circle(19, 19, 4.5, GREEN) + path("M17 19h4M19 17v4", stroke=WHITE, sw=1.5),
    "login": circle(8, 12, 5.5, AMBER, DARK, 1.5) + circle(8, 12, 1.8, WHITE)
    + path("M13 12h9M19 12v4M22 12v3", stroke=DARK, sw=2.5),
    "find": MAGNIFIER,
    "anagrafiche": circle(8, 8, 3.5, GREY) + path("M1 20c0-5 3-7 7-7s7 2 7 7z", GREY) + circle(15, 8, 4, BLUE)
    + path("M7 22c0-5 3.5-8 8-8s8 3 8 8z", BLUE),
    "codici_comuni": path("M12 22s-7-7.5-7-13a7 7 0 0 1 14 0c0 5.5-7 13-7 13z", RED) + circle(12, 9, 2.8, WHITE),
    "titoli_anagrafici": rect(2, 5, 20, 14, LIGHT, 2, BLUE) + text(12, 16, "Dr.", 9, BLUE),
    "doc_fiscali": doc() + path("M8 9h8M8 12h8M8 15h5", stroke=GREY, sw=1.5) + badge(GREEN, text(17, 20.5, "€", 9, WHITE)),
    "anagrafica_ditta": rect(4, 4, 11, 18, BLUE, 1) + rect(15, 10, 6, 12, DARK, 1)
    + "".join(rect(6 + 4 * c, 6 + 4 * r, 2.5, 2.5, LIGHT, 0.3) for c in range(2) for r in range(3)),
    "preferenze": GEAR,
    "utenti": PERSON + circle(18, 18, 4.5, AMBER) + circle(18, 18, 1.5, WHITE),
    "agenda": rect(3, 4, 18, 18, WHITE, 2, BLUE) + rect(3, 4, 18, 5, BLUE, 2)
    + path("M7 2v4M17 2v4", stroke=DARK, sw=2) + text(12, 19.5, "31", 8.5, BLUE),
    "cassa": rect(2, 11, 20, 11, GREY, 2) + rect(5, 3, 14, 8, LIGHT, 1, DARK) + text(12, 9.5, "€", 7, GREEN)
    + rect(6, 15, 12, 2, WHITE, 1),
    "emailer": ENVELOPE,
    "rubrica": rect(5, 2, 16, 20, BLUE, 2) + rect(3, 6, 4, 2, DARK, 1) + rect(3, 11, 4, 2, DARK, 1)
    + rect(3, 16, 4, 2, DARK, 1) + circle(13, 10, 3, WHITE) + path("M8.5 18c0-3 2-4.5 4.5-4.5s4.5 1.5 4.5 4.5z", WHITE),
    "sommario": path("M12 5C9 3 5 3 2 4v16c3-1 7-1 10 1 3-2 7-2 10-1V4c-3-1-7-1-10 1z", LIGHT, BLUE, 1.5)
    + path("M12 5v16", stroke=BLUE, sw=1.5),
    "guida": circle(12, 12, 9.5, RED) + circle(12, 12, 4.5, WHITE)
    + path("M5.5 5.5l3.5 3.5M18.5 5.5L15 9M5.5 18.5L9 15M18.5 18.5L15 15", stroke=WHITE, sw=3),
    "aliquote_iva": circle(12, 12, 10, GREEN) + text(12, 16.5, "%", 12, WHITE),
    "aspetti": BOX + circle(18, 18, 5, BLUE) + circle(18, 18, 2, WHITE),
    "pagamenti": rect(1, 5, 22, 14, BLUE, 2) + rect(1, 8, 22, 3, DARK, 0) + rect(4, 14, 7, 2, WHITE, 0.5),
    "sconti": path("M2 12l9-9h10v10l-9 9z", RED) + text(13, 16, "%", 9, WHITE),
    "classi_articoli": path("M12 2l10 5-10 5L2 7z", BLUE) + path("M2 12l10 5 10-5", stroke=BLUE, sw=2)
    + path("M2 17l10 5 10-5", stroke=BLUE, sw=2),
    "gruppi_articoli": rect(2, 2, 9, 9, BLUE, 1.5) + rect(13, 2, 9, 9, AMBER, 1.5) + rect(2, 13, 9, 9, GREEN, 1.5)
    + rect(13, 13, 9, 9, GREY, 1.5),
    "unita_di_misura": rect(1, 8, 22, 8, AMBER, 1, DARK) + path("M5 8v4M9 8v3M13 8v4M17 8v3M21 8v4", stroke=DARK, sw=1.3),
    "articoli": BOX,
    "carico_scarico": arrow("M7 20V5M3 9l4-4 4 4", RED) + arrow("M17 4v15M13 15l4 4 4-4", GREEN),
    "operazioni_magazzino": path("M2 9l10-6 10 6v13H2z", GREY) + rect(6, 13, 12, 9, AMBER, 0.5)
    + path("M6 16h12M6 19h12", stroke=DARK, sw=1),
    "statistiche": rect(3, 13, 4, 9, BLUE, 0.5) + rect(10, 7, 4, 15, GREEN, 0.5) + rect(17, 3, 4, 19, AMBER, 0.5),
    "promemoria": path("M12 3a6 6 0 0 1 6 6v5l2 4H4l2-4V9a6 6 0 0 1 6-6z", AMBER, DARK, 1.5) + circle(12, 20.5, 2, DARK),
    "banche": tri([(2, 8), (12, 2), (22, 8)], BLUE) + rect(2, 19, 20, 3, BLUE, 0.5)
    + "".join(rect(x, 9, 2.5, 9, GREY, 0.3) for x in (4, 9, 14, 19)),
    "promozioni": path("M3 9h4l10-6v18L7 15H3z", RED) + path("M20 9v6", stroke=RED, sw=2.5) + rect(5, 15, 3, 6, DARK, 1),
    "live_update": path("M6 18a5 5 0 0 1 0-10 7 7 0 0 1 13 2 4 4 0 0 1-1 8z", LIGHT, BLUE, 1.5)
    + arrow("M12 10v10M8.5 16.5L12 20l3.5-3.5", GREEN),
    "web_browser": circle(12, 12, 10, LIGHT, BLUE, 2) + path("M2 12h20M12 2c4 4 4 16 0 20M12 2c-4 4-4 16 0 20",
                                                              stroke=BLUE, sw=1.5),
    "sottoscorta": BOX + tri([(17, 13), (23, 23), (11, 23)], RED) + path("M17 16.5v3", stroke=WHITE, sw=1.5),
    "car_scar_da_ordine": rect(4, 3, 14, 19, WHITE, 1.5, DARK) + rect(8, 1.5, 6, 3, GREY, 1)
    + path("M7 9h8M7 12h8", stroke=GREY, sw=1.5) + arrow("M14 15h8M19 12l3 3-3 3", GREEN),
    "list_party": PERSON,
    "list_article": BOX,
    "tree_group": path("M2 5h7l2 2h11v14H2z", AMBER, DARK, 1.2),
    "list_article_alarm": BOX + circle(18, 18, 5, RED) + path("M18 15v3.5", stroke=WHITE, sw=2) + circle(18, 20.7, 0.9, WHITE),
}
for i in range(10):
    ICONS[f"lock_retry_{i + 1:02d}"] = lock_frame(i)

LOGO = rect(1, 1, 22, 22, BLUE, 5) + path("M5 6l4.5 12L14 6", stroke=WHITE, sw=2.6) + text(18, 18, "4", 10, AMBER)
ICONS["program"] = LOGO

for name, body in ICONS.items():
    with open(f"{name}.svg", "w", encoding="utf-8") as f:
        f.write(svg(body))

GRADIENT = ('<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#2f6db5"/>'
            '<stop offset="1" stop-color="#1f3f66"/></linearGradient></defs>')
with open("splash.svg", "w", encoding="utf-8") as f:
    f.write(svg(GRADIENT + '<rect width="400" height="263" fill="url(#g)"/>'
                + f'<g transform="translate(24 70) scale(3.5)">{LOGO}</g>'
                + text(124, 122, "Progetto Vendaro 4", 22, WHITE, anchor="start")
                + '<rect x="0" y="233" width="400" height="30" fill="#e0a526"/>', 400, 263))
with open("about.svg", "w", encoding="utf-8") as f:
    f.write(svg(GRADIENT + '<rect width="120" height="180" fill="url(#g)"/>'
                + f'<g transform="translate(24 50) scale(3)">{LOGO}</g>', 120, 180))

# The resource file that compiles the set into the core library.
import os
names = sorted(n for n in os.listdir(".") if n.endswith(".svg"))
with open("../../core/Icons.qrc", "w", encoding="utf-8") as f:
    f.write('<!DOCTYPE RCC>\n<RCC version="1.0">\n  <qresource prefix="/icons">\n')
    for n in names:
        f.write(f'    <file alias="{n}">../resources/icons/{n}</file>\n')
    f.write("  </qresource>\n</RCC>\n")
