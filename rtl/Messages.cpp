#include "rtl/Messages.h"

#include "rtl/Strings.h"

#include <array>

namespace qx {

namespace {

// UTF-8 here; converted once to code page 1252 on first use.
constexpr std::array<const char*, SMsgCount> Texts = {
    "Nicht genügend Timer verfügbar",
    "Listenindex außerhalb des zulässigen Bereichs",
    "Ungültige Bitmap",
    "Bitmap ist zu groß",
    "E/A-Fehler %d",
    "Datei nicht gefunden",
    "Pfad nicht gefunden",
    "Zu viele geöffnete Dateien",
    "Zugriff verweigert",
    "Ungültige Dateizugriffsnummer",
    "Ungültiges Laufwerk",
    "Lesen über das Dateiende hinaus",
    "Datenträger voll",
    "Dateivariable nicht zugewiesen",
    "Datei nicht geöffnet",
    "Datei nicht zum Lesen geöffnet",
    "Datei nicht zum Schreiben geöffnet",
    "Ungültiger Dateiname",
    "Ungültiger Dateizugriffscode",
    "Keine weiteren Dateien",
    "Negative Dateiposition",
    "Bitmap-Datei ist zu kurz",
    "Keine Bitmap-Datei (Kennung BM fehlt)",
    "Ungültiger Bitmap-Kopf",
    "Nicht unterstützte Farbtiefe",
    "Nicht unterstützte Bitmap-Komprimierung",
    "Ungültige Bitmap-Größe",
    "Ungültige Bitmap-Farbtabelle",
    "Ungültige Bitmap-Farbmasken",
    "Bitmap-Daten außerhalb der Datei",
    "Fehlerhafte RLE-Daten",
    "RLE-Bitmaps dürfen nicht von oben nach unten gespeichert sein",
    "Fehlerhafte PNG-Datei",
    "PNG-Datei konnte nicht erzeugt werden",
    "Keine Anzeige gefunden",
    "Das Anzeigefenster konnte nicht angelegt werden",
    "Keine Schriftart gefunden",
    "Leinwand/Zeichenfläche erlaubt kein Zeichnen",
    "Eine Klasse namens %s existiert bereits",
    "Unerwartetes Dateiende",
    "%s erwartet",
    "Unerwartetes Symbol %s",
    "Nicht abgeschlossener String",
    "Ungültiger Zeichencode #%s",
    "Ungültige Zahl %s",
    "Ungültige Hexadezimalziffer %s in Binärdaten",
    "Ungerade Anzahl von Hexadezimalziffern in Binärdaten",
    "Objekte zu tief verschachtelt",
    "'inherited' wird nicht unterstützt",
    "Die Formularbeschreibung der Klasse %s passt nicht zu %s",
    "Klasse %s nicht gefunden",
    "Klasse %s kann nicht erzeugt werden",
    "Eine Komponente namens %s existiert bereits",
    "Feld '%s' passt nicht zur Klasse %s",
    "Eigenschaft '%s' existiert nicht",
    "Eigenschaft '%s' hat keine Untereigenschaften",
    "Eigenschaft '%s' ist schreibgeschützt",
    "Ungültiger Wert für Eigenschaft '%s'",
    "'%s' ist kein gültiger Wert für Eigenschaft '%s'",
    "Wert %s außerhalb des zulässigen Bereichs für Eigenschaft '%s'",
    "Komponente '%s' für Eigenschaft '%s' nicht gefunden",
    "Komponente '%s' passt nicht zu Eigenschaft '%s'",
    "Methode '%s' für Ereignis '%s' nicht gefunden",
    "Methode '%s' passt nicht zu Ereignis '%s'",
    "Formularressource %s nicht gefunden",
    "Element '%s' hat kein übergeordnetes Fenster",
    "Ein Steuerelement kann nicht sich selbst als Vorfahr haben",
    "Ein unsichtbares oder deaktiviertes Fenster kann den Fokus nicht erhalten",
    "Ein sichtbares Fenster kann nicht modal gemacht werden",
    "Operation bei sortierten Stringlisten nicht erlaubt",
    "Listenfelder mit variabler Zeilenhöhe werden nicht unterstützt",
    "%s\nDatei nicht gefunden.\nÜberprüfen Sie, ob der richtige Dateiname angegeben wurde.",
    "%s\nPfad nicht gefunden.\nÜberprüfen Sie, ob der richtige Pfad angegeben wurde.",
    "%s\nDer Dateiname ist ungültig.",
    "Menü zweimal eingefügt",
};

} // namespace

const String& LoadStr(MsgId id) {
    static const std::array<String, SMsgCount> table = [] {
        std::array<String, SMsgCount> t;
        for (int i = 0; i < SMsgCount; ++i)
            t[i] = Utf8ToAnsi(Texts[i]);
        return t;
    }();
    static const String none;
    return (id >= 0 && id < SMsgCount) ? table[id] : none;
}

} // namespace qx
