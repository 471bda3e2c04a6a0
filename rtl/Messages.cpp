/*
 * Turns message identifiers into German or English text in code page 1252. Two constant tables
 * hold the texts as UTF-8; the first LoadStr call converts both into arrays indexed by identifier,
 * and later calls pick one array by the current language, so a switch takes effect at the next
 * lookup without a reload. FormatMsg copies such a text and fills its places, while EnglishText
 * reads the constant table directly. The language is one program-wide value, taken from the
 * environment when first needed and replaceable afterwards.
 */
#include "rtl/Messages.h"

#include "rtl/Strings.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace qx {

namespace {

// UTF-8 here; converted once to code page 1252 on first use. By identifier, as the English
// table, so that the order of the enumeration is free; a test holds that none is missing.
constexpr std::pair<MsgId, const char*> GermanTexts[] = {
    {SOutOfResources, "Nicht genügend Timer verfügbar"},
    {SListIndexError, "Listenindex außerhalb des zulässigen Bereichs"},
    {SInvalidBitmap, "Ungültige Bitmap"},
    {SBitmapTooLarge, "Bitmap ist zu groß"},
    {SInOutError, "E/A-Fehler %d"},
    {SFileNotFound, "Datei nicht gefunden"},
    {SPathNotFound, "Pfad nicht gefunden"},
    {STooManyOpenFiles, "Zu viele geöffnete Dateien"},
    {SAccessDenied, "Zugriff verweigert"},
    {SInvalidHandle, "Ungültige Dateizugriffsnummer"},
    {SInvalidDrive, "Ungültiges Laufwerk"},
    {SReadBeyondEnd, "Lesen über das Dateiende hinaus"},
    {SDiskFull, "Datenträger voll"},
    {SFileNotAssigned, "Dateivariable nicht zugewiesen"},
    {SFileNotOpen, "Datei nicht geöffnet"},
    {SFileNotOpenForInput, "Datei nicht zum Lesen geöffnet"},
    {SFileNotOpenForOutput, "Datei nicht zum Schreiben geöffnet"},
    {SInvalidFileName, "Ungültiger Dateiname"},
    {SSoundNameTooLong, "Ungültiger Dateiname: ein Klangname hat höchstens 79 Zeichen"},
    {SInvalidAccessCode, "Ungültiger Dateizugriffscode"},
    {SNoMoreFiles, "Keine weiteren Dateien"},
    {SNegativeSeek, "Negative Dateiposition"},
    {SFileTooLarge, "Datei ist zu groß"},
    {SBmpFileTooShort, "Bitmap-Datei ist zu kurz"},
    {SBmpNoSignature, "Keine Bitmap-Datei (Kennung BM fehlt)"},
    {SBmpBadHeader, "Ungültiger Bitmap-Kopf"},
    {SBmpBadBitCount, "Nicht unterstützte Farbtiefe"},
    {SBmpBadCompression, "Nicht unterstützte Bitmap-Komprimierung"},
    {SBmpBadSize, "Ungültige Bitmap-Größe"},
    {SBmpBadPalette, "Ungültige Bitmap-Farbtabelle"},
    {SBmpBadMasks, "Ungültige Bitmap-Farbmasken"},
    {SBmpDataOutside, "Bitmap-Daten außerhalb der Datei"},
    {SBmpBadRle, "Fehlerhafte RLE-Daten"},
    {SBmpRleTopDown, "RLE-Bitmaps dürfen nicht von oben nach unten gespeichert sein"},
    {SPngBadFile, "Fehlerhafte PNG-Datei"},
    {SPngWriteFailed, "PNG-Datei konnte nicht erzeugt werden"},
    {SNoDisplay, "Keine Anzeige gefunden"},
    {SNoDisplayWindow, "Das Anzeigefenster konnte nicht angelegt werden"},
    {SFontNotFound, "Keine Schriftart gefunden"},
    {SNoCanvasHandle, "Leinwand/Zeichenfläche erlaubt kein Zeichnen"},
    {SClassAlreadyRegistered, "Eine Klasse namens %s existiert bereits"},
    {SReadUnexpectedEnd, "Unerwartetes Dateiende"},
    {SReadExpected, "%s erwartet"},
    {SReadUnexpectedToken, "Unerwartetes Symbol %s"},
    {SReadUnterminatedString, "Nicht abgeschlossener String"},
    {SReadBadCharCode, "Ungültiger Zeichencode #%s"},
    {SReadBadNumber, "Ungültige Zahl %s"},
    {SReadBadHexDigit, "Ungültige Hexadezimalziffer %s in Binärdaten"},
    {SReadOddHexDigits, "Ungerade Anzahl von Hexadezimalziffern in Binärdaten"},
    {SReadTooDeep, "Objekte zu tief verschachtelt"},
    {SReadInheritedRefused, "'inherited' wird nicht unterstützt"},
    {SReadRootClass, "Die Formularbeschreibung der Klasse %s passt nicht zu %s"},
    {SReadClassNotFound, "Klasse %s nicht gefunden"},
    {SReadAbstractClass, "Klasse %s kann nicht erzeugt werden"},
    {SReadDuplicateName, "Eine Komponente namens %s existiert bereits"},
    {SReadFieldClass, "Feld '%s' passt nicht zur Klasse %s"},
    {SReadUnknownProperty, "Eigenschaft '%s' existiert nicht"},
    {SReadNotAnObject, "Eigenschaft '%s' hat keine Untereigenschaften"},
    {SReadReadOnly, "Eigenschaft '%s' ist schreibgeschützt"},
    {SReadInvalidValue, "Ungültiger Wert für Eigenschaft '%s'"},
    {SReadUnknownIdent, "'%s' ist kein gültiger Wert für Eigenschaft '%s'"},
    {SReadOutOfRange, "Wert %s außerhalb des zulässigen Bereichs für Eigenschaft '%s'"},
    {SReadUnresolvedReference, "Komponente '%s' für Eigenschaft '%s' nicht gefunden"},
    {SReadReferenceClass, "Komponente '%s' passt nicht zu Eigenschaft '%s'"},
    {SReadMethodNotFound, "Methode '%s' für Ereignis '%s' nicht gefunden"},
    {SReadMethodSignature, "Methode '%s' passt nicht zu Ereignis '%s'"},
    {SReadResourceNotFound, "Formularressource %s nicht gefunden"},
    {SReadEmptyForm, "Die Formularbeschreibung ist leer"},
    {SReadUnterminatedObject, "Objekt %s wird nicht mit 'end' abgeschlossen"},
    {SReadFieldNotFilled, "Kein Objekt für das Feld '%s' des Formulars"},
    {SNoParentWindow, "Element '%s' hat kein übergeordnetes Fenster"},
    {SControlParentSelf, "Ein Steuerelement kann nicht sich selbst als Vorfahr haben"},
    {SCannotFocus, "Ein unsichtbares oder deaktiviertes Fenster kann den Fokus nicht erhalten"},
    {SCannotShowModal, "Ein sichtbares Fenster kann nicht modal gemacht werden"},
    {SSortedListError, "Operation bei sortierten Stringlisten nicht erlaubt"},
    {SListBoxStyleRefused, "Listenfelder mit variabler Zeilenhöhe werden nicht unterstützt"},
    {SOpenFileNotFound,
     "%s\nDatei nicht gefunden.\nÜberprüfen Sie, ob der richtige Dateiname angegeben wurde."},
    {SOpenPathNotFound,
     "%s\nPfad nicht gefunden.\nÜberprüfen Sie, ob der richtige Pfad angegeben wurde."},
    {SOpenInvalidName, "%s\nDer Dateiname ist ungültig."},
    {SMenuReinserted, "Menü zweimal eingefügt"},
    {SCannotCreateWindow, "Fenster kann nicht erzeugt werden"},
    {SValueNotInteger, "'%s' ist kein gültiger Integerwert"},
    {SValueOutOfRange, "Der Wert muss zwischen %s und %s liegen"},
    {SValueNotInList, "'%s' ist kein gültiger Wert für %s"},
    {SNotAnIdentifier, "'%s' ist kein gültiger Bezeichner"},
};

// Both texts of an identifier must have their "%s" places in the same order, because FormatMsg
// fills them by position and not by meaning. SValueOutOfRange, for example, takes the lowest value
// first and the highest second in either language.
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
    {SSoundNameTooLong, "Invalid file name: a sound name has at most 79 characters"},
    {SFileTooLarge, "File is too large"},
    {SReadEmptyForm, "The form description is empty"},
    {SReadUnterminatedObject, "Object %s is not closed with 'end'"},
    {SReadFieldNotFilled, "No object for the form's field '%s'"},
    {SMenuReinserted, "Menu inserted twice"},
    {SCannotCreateWindow, "Cannot create the window"},
    {SValueNotInteger, "'%s' is not a valid integer value"},
    {SValueOutOfRange, "Value must be between %s and %s"},
    {SValueNotInList, "'%s' is not a valid value for %s"},
    {SNotAnIdentifier, "'%s' is not a valid identifier"},
};

// Holds the one language value that Language and SetLanguage share, returned by reference so that
// SetLanguage can assign through it. As a function-local static it is initialised at the first
// call, so it is also ready for code that runs during static initialisation. The environment is
// read at that moment only; a later change of QX_LANG does not reach it.
TLanguage& CurrentLanguage() {
    static TLanguage language = LanguageFromEnvironment();
    return language;
}

} // namespace

TLanguage LanguageFromEnvironment() {
    const char* lang = std::getenv("QX_LANG");
    // The null test comes first because getenv returns null for an unset variable, which strncmp
    // must not be given. Only the first two characters count, and case matters: "en", "en_US" and
    // "english" give English, while "EN", "e" and an empty value give German.
    return lang && std::strncmp(lang, "en", 2) == 0 ? TLanguage::English : TLanguage::German;
}

TLanguage Language() {
    return CurrentLanguage();
}

// Even when this is the first use of the language, CurrentLanguage first takes its value from the
// environment and the assignment then overrides it, so the environment cannot undo the choice
// later. References obtained from LoadStr before the call keep showing the old language.
void SetLanguage(TLanguage language) {
    CurrentLanguage() = language;
}

// Searches the table row by row and returns the UTF-8 literal as written, not the code page 1252
// form that LoadStr gives. It does not depend on the current language, and its null reveals a
// missing row that LoadStr hides by falling back to German.
const char* EnglishText(MsgId id) {
    for (const auto& [key, text] : EnglishTexts)
        if (key == id) return text;
    return nullptr;
}

// The result refers to a static string, so it stays valid after the call and after a change of
// language; copy it before editing, as FormatMsg does. Both arrays are built at the first call
// whatever the language, german before english, because english starts as its copy.
const String& LoadStr(MsgId id) {
    static const std::array<String, SMsgCount> german = [] {
        // The strings start empty, so an identifier without a German row would load as an empty
        // text rather than fail. Assigning by key puts each row at its identifier's index:
        // SListIndexError has the value 1 and lands in t[1].
        std::array<String, SMsgCount> t;
        for (const auto& [key, text] : GermanTexts)
            t[key] = Utf8ToAnsi(text);
        return t;
    }();
    // An id without an English text keeps the German one.
    static const std::array<String, SMsgCount> english = [] {
        std::array<String, SMsgCount> t = german;
        // Overwrites the copied German texts row by row. Were an identifier listed twice, the last
        // row would win here, whereas EnglishText returns the first.
        for (const auto& [key, text] : EnglishTexts)
            t[key] = Utf8ToAnsi(text);
        return t;
    }();
    static const String none;
    // MsgId has int as its base, so a cast can bring in any int, negative ones included. SMsgCount
    // is the size of the arrays and not a message; the largest index allowed is SMsgCount - 1.
    if (id < 0 || id >= SMsgCount) return none;
    return Language() == TLanguage::English ? english[id] : german[id];
}

// Works on a copy of the loaded text, so the shared arrays stay as they are. Only the exact pair
// "%s" counts as a place: the "%d" of SInOutError is left standing. Arguments are inserted byte
// for byte, so they should be in code page 1252 as the text is.
String FormatMsg(MsgId id, std::initializer_list<std::string_view> args) {
    String text = LoadStr(id);
    std::size_t from = 0;
    // For "Value must be between %s and %s" with "1" and "99", the first place is found at 22 and
    // from becomes 23; the shortened text then has its second place at 28, and the result is
    // "Value must be between 1 and 99".
    for (std::string_view arg : args) {
        const std::size_t at = text.find("%s", from);
        if (at == String::npos) break;
        text.replace(at, 2, arg);
        // Continues behind the inserted argument, so that a "%s" within it is not taken for a
        // place. With "'%s' is not a valid value for %s" and the arguments "%s" and "Width", the
        // first goes in at 1 and the search resumes at 3; starting again from 0 would put "Width"
        // between the quotes.
        from = at + arg.size();
    }
    return text;
}

} // namespace qx
