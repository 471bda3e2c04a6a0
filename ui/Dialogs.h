#pragma once

#include "rtl/Strings.h"
#include "ui/ClassInfoMacro.h"
#include "ui/Component.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace qx {

class TForm;
class TEdit;
class TLabel;
class TButton;
class TCheckBox;
class TFileListBox;
class TDirectoryListBox;

// A dialog that is a component on a form: invisible at run time until Execute shows it.
// Left and Top are where the form designer put its icon; they are only kept.
class TCommonDialog : public TComponent {
public:
    static constexpr bool DefaultCtl3D = true;
    static constexpr Longint DefaultHelpContext = 0;

    explicit TCommonDialog(TComponent* owner);
    ~TCommonDialog() override;

    QX_DECLARE_CLASSINFO

    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool v) { FCtl3D = v; }
    Longint HelpContext() const { return FHelpContext; }
    void SetHelpContext(Longint v) { FHelpContext = v; }

private:
    bool FCtl3D = DefaultCtl3D;
    Longint FHelpContext = DefaultHelpContext;
};

// The options of the open-file dialog, in the classic order (bit n is option n). The dialog
// acts on ofReadOnly, ofHideReadOnly, ofPathMustExist and ofFileMustExist; the others are kept
// for the form descriptions.
enum TOpenOption : std::uint32_t {
    ofReadOnly = 1u << 0,
    ofOverwritePrompt = 1u << 1,
    ofHideReadOnly = 1u << 2,
    ofNoChangeDir = 1u << 3,
    ofShowHelp = 1u << 4,
    ofNoValidate = 1u << 5,
    ofAllowMultiSelect = 1u << 6,
    ofExtensionDifferent = 1u << 7,
    ofPathMustExist = 1u << 8,
    ofFileMustExist = 1u << 9,
    ofCreatePrompt = 1u << 10,
    ofShareAware = 1u << 11,
    ofNoReadOnlyReturn = 1u << 12,
    ofNoTestFileCreate = 1u << 13,
};
using TOpenOptions = std::uint32_t;

// The modal open-file dialog in the look of the time: the file name field over the files of
// the folder that match the chosen filter, the folder's path over its folder list, the filter
// and the drive, OK and Abbrechen.
//
// Execute starts in FileName's folder when it names one that exists, else in InitialDir (a
// relative DOS path is taken on the current drive), else in the current folder; the drive's
// current folder is the same afterwards. OK with a name gives FileName as a full DOS path
// (DefaultExt added to a name without extension) and True; a name with "*" or "?" becomes the
// file list's pattern instead, a folder's name opens the folder. Abbrechen, Escape and the
// close box give False and leave FileName as it was.
class TOpenDialog : public TCommonDialog {
public:
    static constexpr Integer DefaultFilterIndex = 1;
    static constexpr TOpenOptions DefaultOptions = 0;

    explicit TOpenDialog(TComponent* owner);
    ~TOpenDialog() override;

    QX_DECLARE_CLASSINFO

    const String& DefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const String& ext);
    const String& FileName() const { return FFileName; }
    void SetFileName(const String& name) { FFileName = ShortStr(name); }
    // Pairs of a name and a pattern, all separated by "|": "Bitmaps|*.BMP|Alle|*.*".
    const String& Filter() const { return FFilter; }
    void SetFilter(const String& filter) { FFilter = filter; }
    // 1-based; a number outside the filters stands for the first.
    Integer FilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(Integer i) { FFilterIndex = i; }
    const String& InitialDir() const { return FInitialDir; }
    void SetInitialDir(const String& dir) { FInitialDir = ShortStr(dir); }
    TOpenOptions Options() const { return FOptions; }
    void SetOptions(TOpenOptions o) { FOptions = o; }
    // The dialog's caption; empty: "Öffnen".
    const String& Title() const { return FTitle; }
    void SetTitle(const String& title) { FTitle = ShortStr(title); }

    // The filters as (name, pattern) pairs; a name without a pattern gets "*.*".
    std::vector<std::pair<String, String>> Filters() const;
    // The pattern of the filter FilterIndex chooses, "*.*" without filters.
    String FilterMask() const;

    // Shows the dialog and waits for it to close; True when a file was chosen.
    bool Execute();

private:
    class TOpenForm;

    String FDefaultExt;
    String FFileName;
    String FFilter;
    Integer FFilterIndex = DefaultFilterIndex;
    String FInitialDir;
    TOpenOptions FOptions = DefaultOptions;
    String FTitle;
};

} // namespace qx
