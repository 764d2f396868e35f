#!/usr/bin/env python3
"""Writes the default report layouts of resources/REPORTS.

Every list carries the company header (INT_*), a title, column headings, the rows of its print table and a
page footer with the page number; cards (tables published as variables) print one framed card per record.
It writes every shipped layout exactly as it is in resources/REPORTS: change a layout here, run it, and commit
the files it writes (a test runs it into a temporary folder and compares). An argument names another folder."""
import json
import os
import sys

FONT = "DejaVu Sans"
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "REPORTS")


def font(size=9, bold=False, italic=False, family=FONT):
    return {"family": family, "size": size, "bold": bold, "italic": italic, "underline": False}


def item(kind, x, y, w, h, *, text=None, name=None, fmt="text", decimals=2, max_decimals=None, size=9, bold=False,
         italic=False, align="left", valign="top", wrap=False, color="#000000", fill="", pen=0.2, family=FONT):
    it = {"kind": kind, "x": round(x, 2), "y": round(y, 2), "width": round(w, 2), "height": round(h, 2)}
    if text:
        it["text"] = text
    if name:
        it["name"] = name
    if fmt != "text":
        it["format"] = fmt
    it["decimals"] = decimals
    if max_decimals is not None:
        it["maxDecimals"] = max_decimals
    it.update({"font": font(size, bold, italic, family), "align": align, "valign": valign})
    if wrap:
        it["wrap"] = True
    it.update({"color": color, "fill": fill, "pen": pen})
    return it


def text(x, y, w, h, t, **kw):
    return item("text", x, y, w, h, text=t, **kw)


def var(x, y, w, h, name, **kw):
    return item("variable", x, y, w, h, name=name, **kw)


def field(x, y, w, h, name, **kw):
    return item("field", x, y, w, h, name=name, **kw)


def line(x, y, w, pen=0.2, color="#000000"):
    return item("line", x, y, w, 0, pen=pen, color=color)


def rect(x, y, w, h, fill="", pen=0.2, color="#000000"):
    return item("rectangle", x, y, w, h, fill=fill, pen=pen, color=color)


def page(landscape=False, margins=(15, 12, 15, 12)):
    l, t, r, b = margins
    return {"width": 210, "height": 297, "landscape": landscape,
            "margins": {"left": l, "top": t, "right": r, "bottom": b}}


def width_of(landscape):
    return (297 if landscape else 210) - 30


def company_header(width, title, subtitle=None):
    """The shop's data on the left, its tax numbers on the right, the report's title below: 30 mm."""
    right = 70
    left = width - right - 5
    items = [
        var(0, 0, left, 7, "INT_CognomeRS", size=13, bold=True),
        var(0, 7, left, 4.5, "INT_Nome", size=8),
        var(0, 11.5, left, 4.5, "INT_Indirizzo", size=8),
        var(0, 16, 12, 4.5, "INT_Cap", size=8),
        var(12, 16, 50, 4.5, "INT_Citta", size=8),
        var(62, 16, 18, 4.5, "INT_Provincia", text="({value})", size=8),
        var(width - right, 0, right, 4.5, "INT_PartitaIVA", text="P. IVA {value}", size=8, align="right"),
        var(width - right, 4.5, right, 4.5, "INT_CodiceFiscale", text="C.F. {value}", size=8, align="right"),
        var(width - right, 9, right, 4.5, "INT_Telefono", text="Tel. {value}", size=8, align="right"),
        var(width - right, 13.5, right, 4.5, "INT_EMail", size=8, align="right"),
        line(0, 21.5, width, pen=0.4),
        text(0, 23, width, 6.5, title, size=12, bold=True, align="center"),
    ]
    if subtitle:
        items.append(subtitle)
    return items


def page_footer(width):
    return {"kind": "pageFooter", "height": 8, "items": [
        line(0, 1.5, width, pen=0.2, color="#808080"),
        var(0, 2.5, width / 2, 4.5, "INT_AppTitle", size=7, color="#555555"),
        item("pageNumber", width / 2, 2.5, width / 2, 4.5, text="Pagina {page} di {pages}", size=7,
             align="right", color="#555555"),
    ]}


# A column of a list: heading, published column, width (mm), format, decimals and the most decimals it shows
# when the value has them.
def col(heading, column, w, fmt="text", decimals=2, max_decimals=None):
    return (heading, column, w, fmt, decimals, max_decimals)


def qty(heading, column, w):
    """A quantity: no decimals when it is whole, up to the three it is stored with."""
    return col(heading, column, w, "number", 0, 3)


ALIGN = {"text": "left", "date": "center", "yesNo": "center", "number": "right", "euro": "right"}


def list_layout(title, prefix, columns, landscape=False, row_height=5.5, header_extra=(), footer=None,
                footer_height=0, wrap_text=False):
    width = width_of(landscape)
    gap = 2
    total = sum(c[2] for c in columns) + gap * (len(columns) - 1)
    scale = width / total
    heads, cells = [rect(0, 0, width, 6, fill="#e6e6e6", pen=0)], []
    x = 0
    for heading, column, w, fmt, decimals, max_decimals in columns:
        w *= scale
        align = ALIGN[fmt]
        heads.append(text(x, 0.75, w, 4.5, heading, size=8, bold=True, align=align))
        cells.append(field(x, 0.5, w, row_height - 1, f"{prefix}_{column}", fmt=fmt, decimals=decimals,
                           max_decimals=max_decimals, size=8, align=align, wrap=wrap_text and fmt == "text"))
        x += w + gap * scale
    cells.append(line(0, row_height - 0.1, width, pen=0.1, color="#c8c8c8"))
    bands = [
        {"kind": "pageHeader", "height": 32, "items": company_header(width, title) + list(header_extra)},
        {"kind": "columnHeader", "height": 7, "items": heads},
        {"kind": "row", "height": row_height, "items": cells},
    ]
    if footer:
        bands.append({"kind": "tableFooter", "height": footer_height, "items": footer})
    bands.append(page_footer(width))
    return {"format": "tavendo4-report", "version": 1, "type": "list", "title": title,
            "page": page(landscape), "rowsPerPage": 0, "bands": bands}


def card_layout(title, prefix, rows, height):
    """One framed card per record: rows of (caption, column, x, w, y, fmt, decimals, most decimals)."""
    width = width_of(False)
    items = [rect(0, 1, width, height - 3, pen=0.3, color="#808080")]
    for caption, column, x, w, y, fmt, decimals, max_decimals in rows:
        items.append(text(x + 3, y, 34, 4.5, caption, size=7, color="#555555"))
        items.append(var(x + 37, y, w - 40, 4.5, f"{prefix}_{column}", fmt=fmt, decimals=decimals,
                         max_decimals=max_decimals, size=9, align="left", bold=column in ("CognomeRS", "Denominazione", "Comune", "Descrizione",
                                                       "UserName")))
    bands = [
        {"kind": "pageHeader", "height": 34, "items": company_header(width, title)},
        {"kind": "row", "height": height, "items": items},
        page_footer(width),
    ]
    return {"format": "tavendo4-report", "version": 1, "type": "list", "title": title,
            "page": page(), "rowsPerPage": 0, "bands": bands}


def grid(prefix_rows, width=180, top=4, step=5.5):
    """Places (caption, column, fmt, decimals, most decimals, column 0/1) in two columns of a card."""
    out, y = [], [top, top]
    half = width / 2
    for caption, column, fmt, decimals, max_decimals, side in prefix_rows:
        out.append((caption, column, side * half, half, y[side], fmt, decimals, max_decimals))
        y[side] += step
    return out, max(y) + 3


def code_table(title, prefix, extra=()):
    return list_layout(title, prefix, [col("Codice", "Codice", 22), col("Descrizione", "Descrizione", 110)] +
                       list(extra))


def write(name, layout):
    path = os.path.join(OUT, name)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(layout, f, indent=1, ensure_ascii=False)
        f.write("\n")
    print("wrote", os.path.relpath(path))


def card(title, prefix, fields):
    rows, height = grid(fields)
    return card_layout(title, prefix, rows, height)


def T(caption, column, side, fmt="text", decimals=2, max_decimals=None):
    return (caption, column, fmt, decimals, max_decimals, side)


def TQ(caption, column, side):
    """A quantity on a card, as qty() in a list."""
    return T(caption, column, side, "number", 0, 3)


def document():
    """The fiscal document: company, document data and addressee on every page, the rows, then the five VAT
    groups and the totals after the last row."""
    width = width_of(False)
    D = "DOC_"
    head = company_header(width, "")[:-1]  # the document's own title replaces the report title
    head += [
        var(0, 23, 110, 7, D + "TipoDocFiscale", size=13, bold=True),
        var(110, 23, 30, 7, D + "Numero", text="N. {value}", size=11, bold=True, align="right"),
        var(140, 23, 40, 7, D + "Data", text="del {value}", fmt="date", size=11, bold=True, align="right"),
        rect(0, 32, 88, 24, pen=0.3, color="#808080"),
        text(2, 33, 84, 4, "Spett.le", size=7, color="#555555"),
        var(2, 37.5, 84, 5.5, D + "Intestatario", size=10, bold=True),
        var(2, 43, 84, 12, D + "Indirizzo", size=9, wrap=True),
        rect(92, 32, 88, 24, pen=0.3, color="#808080"),
    ]
    info = [("Pagamento", "Pagamento"), ("Banca", "Banca"), ("Destinazione", "Destinazione"),
            ("Vettore", "Vettore")]
    y = 33
    for caption, column in info:
        head += [text(94, y, 26, 4.5, caption, size=7, color="#555555"),
                 var(120, y, 58, 4.5, D + column, size=8)]
        y += 5.5
    transport = [("Data trasporto", "DataTrasporto", 0, 30, "date"), ("Ora", "Ora", 32, 18, "text"),
                 ("Colli", "Colli", 52, 18, "text"), ("Aspetto", "Aspetto", 72, 50, "text"),
                 ("Porto", "Porto", 124, 56, "text")]
    for caption, column, x, w, fmt in transport:
        head += [text(x, 58, w, 3.5, caption, size=6.5, color="#555555"),
                 var(x, 61.5, w, 4.5, D + column, fmt=fmt, size=8)]
    columns = [col("Codice", "Codice", 20), col("Descrizione", "Descrizione", 52), col("U.M.", "UnitaDiMisura", 10),
               qty("Quantità", "Quantita", 15), col("Prezzo", "PrezzoIVAEsclusaE", 26, "euro", 2, 5),
               col("Sconto %", "Sconto", 17, "number", 2), col("IVA %", "AliquotaIVA", 11, "number", 0),
               col("Importo", "TotaleRigaE", 22, "euro", 2)]
    layout = list_layout("", "RIG", columns, row_height=5.5, wrap_text=False)
    layout["title"] = "Documento fiscale"
    layout["bands"][0] = {"kind": "pageHeader", "height": 69, "items": head}
    # The VAT summary: taxable amount, rate and tax of each of the five groups; the totals beside it.
    foot = [line(0, 1, width, pen=0.4), rect(0, 3, 96, 6, fill="#e6e6e6", pen=0)]
    for caption, x, w, align in (("Imponibile", 0, 36, "right"), ("Aliquota %", 38, 22, "right"),
                                 ("Imposta", 62, 34, "right")):
        foot.append(text(x, 3.75, w, 4.5, caption, size=8, bold=True, align=align))
    for n in range(1, 6):
        y = 9.5 + (n - 1) * 5
        foot += [var(0, y, 36, 4.5, f"{D}Imponibile{n}", fmt="euro", size=8, align="right"),
                 var(38, y, 22, 4.5, f"{D}Aliquota{n}", fmt="number", decimals=2, size=8, align="right"),
                 var(62, y, 34, 4.5, f"{D}Imposta{n}", fmt="euro", size=8, align="right")]
    totals = [("Totale righe", "TotaleRigheE", "euro"), ("IVA righe", "IVARigheE", "euro"),
              ("Trasporto", "PrezzoTrasportoE", "euro"), ("IVA trasporto", "IVATrasportoE", "euro"),
              ("Totale IVA", "TotaleIVAE", "euro"), ("Totale", "TotaleNettoE", "euro"),
              ("Sconto %", "Sconto", "number"), ("Totale sconto", "TotaleScontoE", "euro"),
              ("Acconto", "AccontoE", "euro")]
    y = 3
    for caption, column, fmt in totals:
        foot += [text(102, y, 40, 4.5, caption, size=8, color="#333333"),
                 var(142, y, 38, 4.5, D + column, fmt=fmt, size=8, align="right")]
        y += 4.8
    foot += [rect(102, y + 0.5, 78, 7, fill="#e6e6e6", pen=0),
             text(104, y + 1.5, 40, 5, "Importo dovuto", size=10, bold=True),
             var(140, y + 1.5, 38, 5, D + "ImportoDovutoE", fmt="euro", size=10, bold=True, align="right"),
             text(0, 35, 20, 4.5, "Note", size=7, color="#555555"),
             var(0, 39.5, 96, 14, D + "Note", size=8, wrap=True)]
    layout["bands"].insert(3, {"kind": "tableFooter", "height": y + 10, "items": foot})
    return layout


def label():
    """Article labels, 3 x 8 on an A4 sheet: shop, description, code, bar code and price with VAT."""
    A = "ART_"
    items = [
        var(3, 2.5, 64, 4, "INT_CognomeRS", size=6.5, color="#555555"),
        var(3, 7, 64, 10, A + "Descrizione", size=9, bold=True, wrap=True),
        var(3, 18, 30, 4, A + "CodiceInterno", text="Cod. {value}", size=7),
        var(3, 23, 40, 4.5, A + "BarCode", size=8, family="DejaVu Sans Mono"),
        var(3, 27.5, 64, 7, A + "PrezzoIVAInclusa1E", fmt="euro", size=14, bold=True, align="right"),
    ]
    return {"format": "tavendo4-report", "version": 1, "type": "label", "title": "Etichette articolo",
            "page": page(margins=(0, 0.5, 0, 0.5)),
            "label": {"width": 70, "height": 37, "columns": 3, "rows": 8, "columnGap": 0, "rowGap": 0},
            "items": items}


def article_card():
    fields = [T("Codice", "Codice", 0), T("Codice interno", "CodiceInterno", 0), T("Descrizione", "Descrizione", 0),
              T("Classe", "Classe", 0), T("Gruppo", "Gruppo", 0), T("Unità di misura", "UnitaDiMisura", 0),
              T("Aliquota IVA %", "AliquotaIVA", 0, "number"), T("Promozione", "Promozione", 0),
              T("Codice a barre", "BarCode", 0), TQ("Scorta minima", "ScortaMinima", 0),
              TQ("Scorta allarme", "ScortaAllarme", 0), T("Note", "Note", 0),
              T("Prezzo d'acquisto", "PrezzoAcquistoE", 1, "euro")]
    for n in (1, 2, 3):
        fields += [T(f"Ricarico listino {n} %", f"RicaricoListino{n}", 1, "number"),
                   T(f"Listino {n} IVA escl.", f"PrezzoIVAEsclusa{n}E", 1, "euro"),
                   T(f"Listino {n} IVA incl.", f"PrezzoIVAInclusa{n}E", 1, "euro")]
    for n in (1, 2, 3):
        fields += [T(f"Magazzino {n}: posizione", f"Posizione{n}", 0),
                   TQ(f"Magazzino {n}: disponibile", f"QuantitaDisponibile{n}", 1)]
    return card("Scheda articolo", "ART", fields)


def main():
    global OUT
    if len(sys.argv) > 1:
        OUT = sys.argv[1]
    os.makedirs(OUT, exist_ok=True)
    write("pagamenti.lst", code_table("Modalità di pagamento", "PAG"))
    write("aspetti.lst", code_table("Aspetto dei beni", "ASP"))
    write("classi.lst", code_table("Classi articoli", "CLA"))
    write("titoli_anagrafici.lst", code_table("Titoli anagrafici", "TIT"))
    write("gruppi.lst", code_table("Gruppi articoli", "GRP"))
    write("unita_di_misura.lst", code_table("Unità di misura", "UMS", [col("Abbreviazione", "Abbreviazione", 30)]))
    write("sconti.lst", code_table("Sconti", "SCO", [col("Sconto %", "Sconto", 25, "number", 2)]))
    write("aliquote_iva.lst", code_table("Aliquote IVA", "ALQ", [col("Aliquota %", "Aliquota", 25, "number", 2)]))
    write("agenda.lst", list_layout("Agenda", "AGE", [
        col("Data", "Data", 20, "date"), col("Ora", "Ora", 12), col("Tipo", "TipoScadenza", 28),
        col("Descrizione", "Descrizione", 65), col("Note", "Note", 55)], wrap_text=True, row_height=9.5,
        # the user whose diary it is and the day it was printed
        header_extra=[var(0, 23, 60, 6.5, "INT_strField1", size=10, bold=True),
                      var(120, 23, 60, 6.5, "INT_dtField1", fmt="date", size=10, bold=True, align="right")]))
    write("promozioni.lst", list_layout("Promozioni", "PRO", [
        col("Codice", "Codice", 16), col("Descrizione", "Descrizione", 90), col("Dal", "DataDal", 22, "date"),
        col("Al", "DataAl", 22, "date"), col("Sconto %", "Sconto", 20, "number", 2)]))
    write("movimenti_cassae.lst", list_layout("Movimenti di cassa", "CSS", [
        col("N.", "Codice", 12), col("Data", "Data", 22, "date"), col("Anagrafica", "Anagrafica", 50),
        col("Descrizione", "Descrizione", 70), col("Dare", "ImportoDareE", 28, "euro", 2),
        col("Avere", "ImportoAvereE", 28, "euro", 2), col("Note", "Note", 50)], landscape=True))
    write("codici_comuni.lst", card("Codici dei comuni", "CCM", [
        T("Comune", "Comune", 0), T("Provincia", "Provincia", 0), T("Regione", "Regione", 0),
        T("Nazione", "Nazione", 0), T("Codice", "Codice", 1), T("Codice catastale", "CodiceCatastale", 1),
        T("Prefisso", "Prefisso", 1), T("CAP", "Cap", 1), T("CAP massimo", "CapMax", 1), T("CAB", "Cab", 1)]))
    write("banche.lst", card("Banche", "BNK", [
        T("Denominazione", "Denominazione", 0), T("Indirizzo", "Indirizzo", 0), T("Città", "Citta", 0),
        T("CAP", "Cap", 0), T("Provincia", "Provincia", 0), T("Regione", "Regione", 0), T("Note", "Note", 0),
        T("Codice", "Codice", 1), T("Codice interno", "CodiceInterno", 1), T("ABI", "ABI", 1), T("CAB", "CAB", 1),
        T("Telefono", "Telefono", 1), T("Telefax", "Telefax", 1), T("E-mail", "Email", 1),
        T("Sito web", "SitoWeb", 1)]))
    write("anagrafiche.lst", card("Anagrafica", "ANA", [
        T("Cognome / Rag. sociale", "CognomeRS", 0), T("Nome", "Nome", 0), T("Titolo", "Titolo", 0),
        T("Categoria", "Categoria", 0), T("Indirizzo", "Indirizzo", 0), T("Città", "Citta", 0), T("CAP", "Cap", 0),
        T("Provincia", "Provincia", 0), T("Regione", "Regione", 0), T("Sesso", "Sesso", 0),
        T("Data di nascita", "DataNascita", 0, "date"), T("Luogo di nascita", "LuogoNascita", 0),
        T("Codice", "Codice", 1), T("Codice interno", "CodiceInterno", 1), T("Telefono", "Telefono", 1),
        T("Telefax", "Telefax", 1), T("Cellulare", "Cellulare", 1), T("E-mail", "Email", 1),
        T("Sito web", "SitoWeb", 1), T("Codice fiscale", "CodiceFiscale", 1), T("Partita IVA", "PartitaIVA", 1),
        T("CCIAA", "CCIAA", 1), T("Registro IVA", "RegistroIVA", 1), T("Note", "Note", 1)]))
    # The password never reaches the print database, and no layout asks for it.
    write("utenti.lst", card("Utenti", "ANA", [
        T("Nome utente", "UserName", 0), T("Cognome", "CognomeRS", 0), T("Nome", "Nome", 0),
        T("Amministratore", "Amministratore", 0, "yesNo"), T("Lettura", "Lettura", 1, "yesNo"),
        T("Scrittura", "Scrittura", 1, "yesNo"), T("Stampa", "Stampa", 1, "yesNo"),
        T("Documenti", "Documenti", 1, "yesNo"), T("Preferenze", "Preferenze", 1, "yesNo"),
        T("Gestione utenti", "GestioneUtenti", 1, "yesNo")]))
    write("rubrica.lst", list_layout("Rubrica", "ANA", [
        col("Cognome / Rag. sociale", "CognomeRS", 48), col("Nome", "Nome", 28), col("Indirizzo", "Indirizzo", 50),
        col("Città", "Citta", 34), col("CAP", "Cap", 12), col("Prov.", "Provincia", 10),
        col("Telefono", "Telefono", 26), col("Cellulare", "Cellulare", 26), col("E-mail", "Email", 44)],
        landscape=True))
    write("doc_fiscalie.lst", document())
    write("articolie.lst", article_card())
    write("articolo.lbl", label())
    write("inventarioe.lst", list_layout("Inventario", "ART", [
        col("Codice", "CodiceInterno", 24), col("Descrizione", "Descrizione", 80), col("U.M.", "UnitaDiMisura", 12),
        col("Pos. 1", "Posizione1", 16), qty("Disp. 1", "QuantitaDisponibile1", 18),
        qty("Disp. 2", "QuantitaDisponibile2", 18), qty("Disp. 3", "QuantitaDisponibile3", 18),
        qty("Impegnata", "QuantitaImpegnata1", 20), qty("Ordinata", "QuantitaOrdinata1", 20),
        col("Prezzo acq.", "PrezzoAcquistoE", 24, "euro", 2)], landscape=True))
    for n in (1, 2, 3):
        write(f"listino{n}e.lst", list_layout(f"Listino prezzi {n}", "ART", [
            col("Codice", "CodiceInterno", 24), col("Descrizione", "Descrizione", 78), col("U.M.", "UnitaDiMisura", 10),
            col("IVA %", "AliquotaIVA", 12, "number", 0), col("Prezzo IVA escl.", f"PrezzoIVAEsclusa{n}E", 26, "euro", 2),
            col("Prezzo IVA incl.", f"PrezzoIVAInclusa{n}E", 26, "euro", 2)]))
    # The stock valuation: the window puts its four totals in the header's first four numbers.
    width = width_of(True)
    totals = [line(0, 1, width, pen=0.4)]
    for i, caption in enumerate(("Valore al prezzo d'acquisto", "Valore al listino 1 (IVA esclusa)",
                                 "Valore al listino 2 (IVA esclusa)", "Valore al listino 3 (IVA esclusa)")):
        totals += [text(width - 130, 2.5 + 5 * i, 90, 4.5, caption, size=8, bold=i == 0, align="right"),
                   var(width - 38, 2.5 + 5 * i, 38, 4.5, f"INT_numField{i + 1}", fmt="euro", size=8, bold=i == 0,
                       align="right")]
    write("valorizzazionee.lst", list_layout("Valorizzazione scorte", "ART", [
        col("Codice", "CodiceInterno", 24), col("Descrizione", "Descrizione", 80), col("U.M.", "UnitaDiMisura", 12),
        qty("Disp. 1", "QuantitaDisponibile1", 18), qty("Disp. 2", "QuantitaDisponibile2", 18),
        qty("Disp. 3", "QuantitaDisponibile3", 18), col("Prezzo acq.", "PrezzoAcquistoE", 24, "euro", 2),
        col("Listino 1", "PrezzoIVAEsclusa1E", 24, "euro", 2), col("Listino 2", "PrezzoIVAEsclusa2E", 24, "euro", 2),
        col("Listino 3", "PrezzoIVAEsclusa3E", 24, "euro", 2)], landscape=True, footer=totals, footer_height=23))


if __name__ == "__main__":
    sys.exit(main())
