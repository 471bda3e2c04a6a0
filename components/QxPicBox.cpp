#include "components/QxPicBox.h"

#include "gfx/Bmp.h"
#include "rtl/Drives.h"
#include "rtl/Exceptions.h"
#include "rtl/FileNames.h"
#include "rtl/FileSearch.h"
#include "rtl/HostFile.h"
#include "rtl/HostPath.h"
#include "rtl/ScopeExit.h"
#include "rtl/Strings.h"
#include "ui/Application.h"
#include "ui/Bitmap.h"
#include "ui/Canvas.h"
#include "ui/ClassRegistry.h"
#include "ui/Frame3D.h"
#include "ui/Pen.h"
#include "ui/RegisterClasses.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <deque>
#include <exception>
#include <fcntl.h>
#include <limits>
#include <map>
#include <set>
#include <sys/stat.h>

namespace qx {
namespace {

// Every kind of entry: read-only, hidden, system, volume label, directory, archive.
constexpr Integer PatternSearchAttr = faAnyFile;
constexpr const char* PictureExtension = "BMP";

bool IsHiddenName(const String& name) {
    return name[0] == '.' && name != "." && name != "..";
}

// An item's ordinary file as one paint of it sees it, or none (closed) when FileExists would
// not count it: missing, a folder, a hidden name, a device or a pipe. Opened for reading only
// whatever FileMode says (a picture on a CD, or one the user may not change, is still shown),
// and FileMode is left alone; the test, the size and the reading go through one descriptor.
bool IsItemName(const THostPath& p) {
    return !p.Error && !p.Name.empty() && !IsHiddenName(p.Name);
}

THostFile OpenItemFile(const THostPath& p, struct stat& opened) {
    opened = {};
    if (!IsItemName(p)) return {};
    return THostFile::OpenIfRegular(p, O_RDONLY, &opened);
}

constexpr std::int64_t NanosPerSecond = 1000000000;

std::int64_t Nanos(const timespec& t) {
    return std::int64_t(t.tv_sec) * NanosPerSecond + t.tv_nsec;
}

// A file's content as far as its status tells, and the thumbnail made of it.
struct TThumbnailKey {
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    std::int64_t Modified = 0; // nanoseconds
    std::int64_t Changed = 0;  // the status change: also a rename over it, a new mode
    int Width = 0;
    int Height = 0;
    int StretchMode = 0;
    // The defaulted comparison's literal 0 is the compiler's, not ours.
    auto operator<=>(const TThumbnailKey&) const = default; // NOLINT(modernize-use-nullptr)
};

TThumbnailKey KeyOf(const struct stat& st, int w, int h, int mode) {
    return {st.st_dev, st.st_ino, st.st_size, Nanos(st.st_mtim), Nanos(st.st_ctim), w, h, mode};
}

} // namespace

// Thumbnails by the status of the file they were read from. A file is remembered only when its
// last change lay a whole second before it was read: a change after that gives it a later
// time, whatever the file system's granularity, so an equal status means equal content.
// Bounded in bytes; the least recently used goes first.
struct TThumbnailCache {
    static constexpr std::size_t MaxBytes = std::size_t(1) << 20;
    struct TEntry {
        Surface Thumbnail;
        std::uint64_t Used = 0;
    };
    std::map<TThumbnailKey, TEntry> Entries;
    std::size_t Bytes = 0;
    std::uint64_t Clock = 0;

    const Surface* Find(const TThumbnailKey& key) {
        const auto it = Entries.find(key);
        if (it == Entries.end()) return nullptr;
        it->second.Used = ++Clock;
        return &it->second.Thumbnail;
    }
    void Add(const TThumbnailKey& key, const Surface& thumbnail) {
        const std::size_t bytes = thumbnail.PitchBytes() * std::size_t(thumbnail.Height());
        if (bytes > MaxBytes || Entries.count(key)) return;
        while (Bytes + bytes > MaxBytes) {
            auto oldest = Entries.begin();
            for (auto it = Entries.begin(); it != Entries.end(); ++it)
                if (it->second.Used < oldest->second.Used) oldest = it;
            Bytes -= oldest->second.Thumbnail.PitchBytes() *
                     std::size_t(oldest->second.Thumbnail.Height());
            Entries.erase(oldest);
        }
        Entries.emplace(key, TEntry{thumbnail, ++Clock});
        Bytes += bytes;
    }
};

namespace {

// The failures already shown (or waiting to be) for the picture boxes of one window, by file:
// each broken file is reported once, whichever box finds it. Kept while a box of the window
// lives, so a window opened again reports again.
struct TReportBook {
    int Boxes = 0;
    std::set<String> Reported;
};

std::map<const TComponent*, TReportBook>& ReportBooks() {
    static std::map<const TComponent*, TReportBook> books;
    return books;
}

// Failures wait here while an error box is open, to be shown one after the other: a failure
// found by a paint under an open box would otherwise only reach the error log.
std::deque<std::exception_ptr>& PendingReports() {
    static std::deque<std::exception_ptr> pending;
    return pending;
}

void ShowPendingReports() {
    static bool showing = false;
    if (showing) return; // the outer call shows it when the open box closes
    showing = true;
    auto done = OnScopeExit([] { showing = false; });
    std::deque<std::exception_ptr>& pending = PendingReports();
    while (!pending.empty()) {
        const std::exception_ptr next = pending.front();
        pending.pop_front();
        try {
            std::rethrow_exception(next);
        } catch (const Exception& e) {
            Application()->HandleException(e);
        }
    }
}

// The last listing of a pattern, for the boxes of a window that all list one folder as it
// opens, and for a window opened again on an unchanged folder. It is used again while the
// folder is the same folder with the same modification and status-change times, and only when
// the modification time lay a whole second before the listing began: an entry added, removed or
// renamed after it sets a later time, whatever the file system's granularity. The status
// change catches a modification time set back after a change.
struct TListingMemo {
    String Pattern;
    std::string Folder;
    struct stat Stat {};
    std::vector<String> Items;
};

// What FindFirst and FindNext find for the pattern, each entry behind the pattern's folder part,
// into items: only the names are needed, which the folder's listing gives without a look at
// each entry.
void Search(const String& pattern, std::vector<String>& items) {
    FindNames(pattern, PatternSearchAttr, ExtractFilePath(pattern), items);
}

const std::vector<String>& PatternListing(const String& pattern) {
    static TListingMemo memo;
    const THostPath p = ResolveDosPath(pattern, TResolveMode::Search);
    struct stat st {};
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const bool known = p.Error == 0 && ::stat(p.Host.c_str(), &st) == 0;
    if (known && memo.Pattern == pattern && memo.Folder == p.Host &&
        memo.Stat.st_dev == st.st_dev && memo.Stat.st_ino == st.st_ino &&
        Nanos(memo.Stat.st_mtim) == Nanos(st.st_mtim) &&
        Nanos(memo.Stat.st_ctim) == Nanos(st.st_ctim))
        return memo.Items;
    // The last listing's strings take the new names: no freeing and allocating them again.
    std::vector<String> items = std::move(memo.Items);
    memo = TListingMemo{};
    Search(pattern, items);
    if (known && Nanos(now) - Nanos(st.st_mtim) > NanosPerSecond) {
        memo.Pattern = pattern;
        memo.Folder = p.Host;
        memo.Stat = st;
    }
    memo.Items = std::move(items);
    return memo.Items;
}

String ReportKey(const String& fileName) {
    return AnsiUpperCase(ExpandFileName(fileName));
}

} // namespace

TQxPicBox::TQxPicBox(TComponent* owner) : TCustomListBox(owner), FBookKey(owner) {
    ++ReportBooks()[FBookKey].Boxes;
    FBacKPic = std::make_unique<TBitmap>();
    FThumbnails = std::make_unique<TThumbnailCache>();
    SetStyle(lbOwnerDrawFixed);
    SetItemHeight(DefaultItemHeight);
    FPicHeight = DefaultPicHeight;
    FPicWidth = DefaultPicWidth;
    FPicMaxSize = DefaultPicMaxSize;
}

TQxPicBox::~TQxPicBox() {
    FBacKPic.reset();
    auto book = ReportBooks().find(FBookKey);
    if (book != ReportBooks().end() && --book->second.Boxes == 0) ReportBooks().erase(book);
}

const TClassInfo& TQxPicBox::StaticClassInfo() {
    static const TClassInfo info = [] {
        using P = TQxPicBox;
        ClassBuilder<P, TCustomListBox> b("TQxPicBox");
        b.Object("Items", &P::Items);
        // ItemHeight, Border, Caption, PicHeight, PicWidth and PicMaxSize have no stored
        // default: a description always has them, False included.
        b.Int("ItemHeight", &P::ItemHeight, &P::SetItemHeight);
        b.Int("Columns", &P::Columns, &P::SetColumns, DefaultColumns);
        // Written out rather than through PublishControl: its table also names the control
        // text as Caption, which this class's Boolean Caption hides.
        b.Color("Color", &P::Color, &P::SetColor, DefaultColor);
        b.Bool("ShowHint", &P::ShowHint, &P::SetShowHint, DefaultShowHint);
        b.Object("Font", &P::Font);
        b.Object("BacKPic", &P::BacKPic);
        b.Bool("Border", &P::Border, &P::SetBorder);
        b.Bool("Caption", &P::Caption, &P::SetCaption);
        b.String("PicPattern", &P::PicPattern, &P::SetPicPattern, "");
        b.Int("PicHeight", &P::PicHeight, &P::SetPicHeight);
        b.Int("PicWidth", &P::PicWidth, &P::SetPicWidth);
        b.Int("PicMaxSize", &P::PicMaxSize, &P::SetPicMaxSize);
        b.Event("OnClick", &P::OnClick);
        b.Event("OnDblClick", &P::OnDblClick);
        b.Event("OnKeyDown", &P::OnKeyDown);
        b.Event("OnKeyPress", &P::OnKeyPress);
        b.Event("OnKeyUp", &P::OnKeyUp);
        return b.Build();
    }();
    return info;
}

void TQxPicBox::SetBacKPic(const TBitmap* value) {
    FBacKPic->Assign(value);
}

void TQxPicBox::SetBorder(bool value) {
    FBorder = value;
}

void TQxPicBox::SetCaption(bool value) {
    FCaption = value;
}

void TQxPicBox::SetPicHeight(Integer value) {
    FPicHeight = value;
    Refresh();
}

void TQxPicBox::SetPicWidth(Integer value) {
    FPicWidth = value;
    Refresh();
}

void TQxPicBox::SetPicMaxSize(Longint value) {
    FPicMaxSize = value;
    if (FPicMaxSize < MinPicMaxSize) FPicMaxSize = MinPicMaxSize;
    if (FPicMaxSize > MaxPicMaxSize) FPicMaxSize = MaxPicMaxSize;
}

void TQxPicBox::SetPicPattern(const String& value) {
    FPicPattern = ShortStr(value);
    if (FPicPattern.empty()) return;
    // The first dot of the whole text, folder names included.
    const std::size_t dot = FPicPattern.find('.');
    FPicPattern = ShortStr(dot == String::npos ? String(PictureExtension)
                                               : FPicPattern.substr(0, dot + 1) + PictureExtension);

    // A new fill is a new list: its failures may be reported again.
    ReportBooks()[FBookKey].Reported.clear();
    Items()->SetLines(PatternListing(FPicPattern));
}

void TQxPicBox::DrawCross(TCanvas* canvas, const TRect& p, TColor color) {
    canvas->Pen()->SetColor(color);
    canvas->Pen()->SetWidth(CrossPenWidth);
    canvas->MoveTo(p.Left, p.Top);
    canvas->LineTo(p.Right, p.Bottom);
    canvas->MoveTo(p.Right, p.Top);
    canvas->LineTo(p.Left, p.Bottom);
}

// What CopyRect of the whole background onto the cell gives. With the plain copy mode that is
// the background stretched once onto the cell's size and copied: the stretch maps each cell
// pixel from its place in the cell alone, so clipping and the cell's position change nothing.
void TQxPicBox::DrawBackground(TCanvas* c, const TRect& rect) {
    const TRect whole{0, 0, FBacKPic->Width(), FBacKPic->Height()};
    const int mode = c->Handle()->StretchBltMode();
    if (c->CopyMode() != cmSrcCopy || FBacKPic->Empty() || rect.IsEmpty() ||
        (rect.Width() == whole.Right && rect.Height() == whole.Bottom)) {
        c->CopyRect(rect, FBacKPic->Canvas(), whole);
        return;
    }
    if (!FCellPlate) FCellPlate = std::make_unique<TBitmap>();
    if (FCellPlate->Width() != rect.Width() || FCellPlate->Height() != rect.Height() ||
        FCellPlateMode != mode || !(FPlateChecked || FCellPlateSource == FBacKPic->Image())) {
        FCellPlate->SetSize(rect.Width(), rect.Height());
        DeviceContext* dc = FCellPlate->Canvas()->Handle();
        dc->SetStretchBltMode(mode);
        dc->StretchBlt(0, 0, rect.Width(), rect.Height(), *FBacKPic->Canvas()->Handle(), 0, 0,
                       whole.Right, whole.Bottom, SRCCOPY);
        FCellPlateSource = FBacKPic->Image();
        FCellPlateMode = mode;
    }
    FPlateChecked = FInPaint;
    c->CopyRect(rect, FCellPlate->Canvas(), {0, 0, rect.Width(), rect.Height()});
}

void TQxPicBox::DrawThumbnail(TCanvas* c, const TRect& p, const Surface& thumbnail) {
    if (!FThumbnail) FThumbnail = std::make_unique<TBitmap>();
    TBitmap* picture = FThumbnail.get();
    picture->SetSize(thumbnail.Width(), thumbnail.Height());
    for (int y = 0; y < thumbnail.Height(); ++y)
        std::copy_n(thumbnail.Row(y), thumbnail.Width(), picture->Image().Row(y));
    if (!p.IsEmpty())
        c->CopyRect(p, picture->Canvas(), {0, 0, picture->Width(), picture->Height()});
}

void TQxPicBox::PaintWindow(HDC dc) {
    // The items' folder and the background looked at once for the whole paint, not once for
    // each item.
    const TFolderCheckScope folders;
    const bool outer = FInPaint;
    FInPaint = true;
    FPlateChecked = false;
    auto done = OnScopeExit([this, outer] {
        FInPaint = outer;
        FPlateChecked = false;
    });
    TCustomListBox::PaintWindow(dc);
}

void TQxPicBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
    // A selected item of a list without the focus, or an item of a disabled list, keeps what
    // it shows.
    if (state != 0 && !(state & odFocused)) return;

    if (FPicHeight < MinPicSize) FPicHeight = MinPicSize;
    if (ItemHeight() < FPicHeight) FPicHeight = Integer(ItemHeight());
    if (FPicWidth < MinPicSize) FPicWidth = MinPicSize;
    if (Columns() > 0) {
        if (Width() / Columns() < FPicWidth) FPicWidth = Integer(Width() / Columns());
    } else if (FPicWidth > Width()) {
        FPicWidth = Integer(Width());
    }

    TCanvas* c = Canvas();
    DrawBackground(c, rect);

    TRect p;
    p.Left = rect.Left + (rect.Right - rect.Left - FPicWidth) / 2;
    p.Right = p.Left + FPicWidth;
    p.Top = rect.Top + (rect.Bottom - rect.Top - FPicHeight) / 2;
    p.Bottom = p.Top + FPicHeight;

    const String fileName = Items()->Strings(index);
    std::set<String>& reported = ReportBooks()[FBookKey].Reported;
    try {
        // The status the name's lookup saw: the key of a thumbnail made before.
        struct stat st {};
        const THostPath path = ResolveDosPath(fileName, st);
        // A thumbnail of no pixels still checks the file, as loading it would.
        const int w = std::max(p.Width(), 1), h = std::max(p.Height(), 1);
        // In the stretch mode of the canvas that would stretch the whole picture.
        const int mode = c->Handle()->StretchBltMode();
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        const bool looked =
            IsItemName(path) && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size < FPicMaxSize;
        const TThumbnailKey key = KeyOf(st, w, h, mode);
        if (const Surface* known = looked ? FThumbnails->Find(key) : nullptr) {
            DrawThumbnail(c, p, *known);
        } else {
            // One status of the open file for its size and for whether it is the one looked at.
            struct stat opened {};
            const THostFile file = OpenItemFile(path, opened);
            const Longint size =
                file.IsOpen()
                    ? Longint(std::min<std::uint64_t>(std::uint64_t(opened.st_size),
                                                      std::numeric_limits<Longint>::max()))
                    : 0;
            if (size == 0) {
                DrawCross(c, p, MissingCrossColor);
            } else if (size < FPicMaxSize) {
                // Decoded straight at the thumbnail's size, with the pixels that stretching the
                // whole picture would give: what a header claims costs nothing.
                const Surface thumbnail = DecodeBmpScaled(
                    file.ReadAll(std::uint64_t(FPicMaxSize) - 1, std::uint64_t(opened.st_size)), w,
                    h, nullptr, mode);
                DrawThumbnail(c, p, thumbnail);
                // Remembered when the file read is the one looked at, unchanged for a second.
                if (looked && KeyOf(opened, w, h, mode) == key &&
                    Nanos(now) - std::max(key.Modified, key.Changed) > NanosPerSecond)
                    FThumbnails->Add(key, thumbnail);
            } else {
                DrawCross(c, p, TooLargeCrossColor);
            }
        }
    } catch (const Exception&) {
        // Reported once in the application's error box, after any box that is open now;
        // later paints leave the cell as the failure left it.
        if (reported.insert(ReportKey(fileName)).second) {
            PendingReports().push_back(std::current_exception());
            ShowPendingReports();
            // The error box ran other code: the folders and the background are looked at again.
            TFolderCheckScope::Renew();
            FPlateChecked = false;
        }
        return;
    }
    // The file is readable now: should it break again, that is worth a new report.
    if (!reported.empty()) reported.erase(ReportKey(fileName));

    if (FCaption) {
        const String name = ExtractFileName(fileName);
        c->TextOut(rect.Left + (rect.Right - rect.Left - c->TextWidth(name)) / 2,
                   rect.Bottom - c->TextHeight(name) - CaptionBottomGap, name);
    }
    if (FBorder) {
        TRect bevel = rect;
        Frame3D(c, bevel, clWhite, clGray, BevelWidth);
    }
}

} // namespace qx
