#include "rtl/Messages.h"

#include "rtl/Strings.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>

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
    "Ungültiger Dateiname: ein Klangname hat höchstens 79 Zeichen",
    "Ungültiger Dateizugriffscode",
    "Keine weiteren Dateien",
    "Negative Dateiposition",
    "Datei ist zu groß",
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
    "Die Formularbeschreibung ist leer",
    "Objekt %s wird nicht mit 'end' abgeschlossen",
    "Kein Objekt für das Feld '%s' des Formulars",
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

// By identifier, so that the order of the enumeration is free.
constexpr std::pair<MsgId, const char*> EnglishTexts[] = {
    {SOutOfResources, "Not enough timers available"},
    {SListIndexError, "List index out of bounds"},
    {SInvalidBitmap, "Invalid bitmap"},
    {SBitmapTooLarge, "Bitmap is too large"},
    {SInOutError, "I/O error %d"},
    {SFileNotFound, "File not found"},
    {SPathNotFound, "Path not found"},
    {STooManyOpenFiles, "Too many open files"},
    {SAccessDenied, "Access denied"},
    {SInvalidHandle, "Invalid file handle"},
    {SInvalidDrive, "Invalid drive"},
    {SReadBeyondEnd, "Read beyond end of file"},
    {SDiskFull, "Disk full"},
    {SFileNotAssigned, "File not assigned"},
    {SFileNotOpen, "File not open"},
    {SFileNotOpenForInput, "File not open for input"},
    {SFileNotOpenForOutput, "File not open for output"},
    {SInvalidFileName, "Invalid file name"},
    {SInvalidAccessCode, "Invalid file access code"},
    {SNoMoreFiles, "No more files"},
    {SNegativeSeek, "Negative file position"},
    {SBmpFileTooShort, "Bitmap file is too short"},
    {SBmpNoSignature, "Not a bitmap file (no BM signature)"},
    {SBmpBadHeader, "Invalid bitmap header"},
    {SBmpBadBitCount, "Unsupported colour depth"},
    {SBmpBadCompression, "Unsupported bitmap compression"},
    {SBmpBadSize, "Invalid bitmap size"},
    {SBmpBadPalette, "Invalid bitmap colour table"},
    {SBmpBadMasks, "Invalid bitmap colour masks"},
    {SBmpDataOutside, "Bitmap data outside the file"},
    {SBmpBadRle, "Corrupt RLE data"},
    {SBmpRleTopDown, "RLE bitmaps must not be stored top-down"},
    {SPngBadFile, "Corrupt PNG file"},
    {SPngWriteFailed, "The PNG file could not be written"},
    {SNoDisplay, "No display found"},
    {SNoDisplayWindow, "The display window could not be created"},
    {SFontNotFound, "No font found"},
    {SNoCanvasHandle, "Canvas does not allow drawing"},
    {SClassAlreadyRegistered, "A class named %s already exists"},
    {SReadUnexpectedEnd, "Unexpected end of file"},
    {SReadExpected, "%s expected"},
    {SReadUnexpectedToken, "Unexpected symbol %s"},
    {SReadUnterminatedString, "Unterminated string"},
    {SReadBadCharCode, "Invalid character code #%s"},
    {SReadBadNumber, "Invalid number %s"},
    {SReadBadHexDigit, "Invalid hexadecimal digit %s in binary data"},
    {SReadOddHexDigits, "Odd number of hexadecimal digits in binary data"},
    {SReadTooDeep, "Objects nested too deeply"},
    {SReadInheritedRefused, "'inherited' is not supported"},
    {SReadRootClass, "The form description of class %s does not fit %s"},
    {SReadClassNotFound, "Class %s not found"},
    {SReadAbstractClass, "Class %s cannot be created"},
    {SReadDuplicateName, "A component named %s already exists"},
    {SReadFieldClass, "Field '%s' does not fit class %s"},
    {SReadUnknownProperty, "Property '%s' does not exist"},
    {SReadNotAnObject, "Property '%s' has no sub-properties"},
    {SReadReadOnly, "Property '%s' is read-only"},
    {SReadInvalidValue, "Invalid value for property '%s'"},
    {SReadUnknownIdent, "'%s' is not a valid value for property '%s'"},
    {SReadOutOfRange, "Value %s out of range for property '%s'"},
    {SReadUnresolvedReference, "Component '%s' for property '%s' not found"},
    {SReadReferenceClass, "Component '%s' does not fit property '%s'"},
    {SReadMethodNotFound, "Method '%s' for event '%s' not found"},
    {SReadMethodSignature, "Method '%s' does not fit event '%s'"},
    {SReadResourceNotFound, "Form resource %s not found"},
    {SNoParentWindow, "Control '%s' has no parent window"},
    {SControlParentSelf, "A control cannot have itself as its parent"},
    {SCannotFocus, "Cannot focus a disabled or invisible window"},
    {SCannotShowModal, "Cannot make a visible window modal"},
    {SSortedListError, "Operation not allowed on sorted string lists"},
    {SListBoxStyleRefused, "List boxes with variable item height are not supported"},
    {SOpenFileNotFound, "%s\nFile not found.\nPlease verify the correct file name was given."},
    {SOpenPathNotFound, "%s\nPath not found.\nPlease verify the correct path was given."},
    {SOpenInvalidName, "%s\nThe file name is not valid."},
};

TLanguage& CurrentLanguage() {
    static TLanguage language = LanguageFromEnvironment();
    return language;
}

} // namespace

TLanguage LanguageFromEnvironment() {
    const char* lang = std::getenv("QX_LANG");
    return lang && std::strncmp(lang, "en", 2) == 0 ? TLanguage::English : TLanguage::German;
}

TLanguage Language() {
    return CurrentLanguage();
}

void SetLanguage(TLanguage language) {
    CurrentLanguage() = language;
}

const char* EnglishText(MsgId id) {
    for (const auto& [key, text] : EnglishTexts)
        if (key == id) return text;
    return nullptr;
}

const String& LoadStr(MsgId id) {
    static const std::array<String, SMsgCount> german = [] {
        std::array<String, SMsgCount> t;
        for (int i = 0; i < SMsgCount; ++i)
            t[i] = Utf8ToAnsi(Texts[i]);
        return t;
    }();
    // An id without an English text keeps the German one.
    static const std::array<String, SMsgCount> english = [] {
        std::array<String, SMsgCount> t = german;
        for (const auto& [key, text] : EnglishTexts)
            t[key] = Utf8ToAnsi(text);
        return t;
    }();
    static const String none;
    if (id < 0 || id >= SMsgCount) return none;
    return Language() == TLanguage::English ? english[id] : german[id];
}

} // namespace qx
