#include "components/QxPicBox.h"

#include "gfx/Bmp.h"
#include "rtl/Exceptions.h"
#include "rtl/FileNames.h"
#include "rtl/FileSearch.h"
#include "rtl/HostPath.h"
#include "rtl/Strings.h"
#include "ui/Bitmap.h"
#include "ui/Canvas.h"
#include "ui/ClassRegistry.h"
#include "ui/Frame3D.h"
#include "ui/Pen.h"
#include "ui/RegisterClasses.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <limits>
#include <span>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qx {
namespace {

// Every kind of entry: read-only, hidden, system, volume label, directory, archive.
constexpr Integer PatternSearchAttr = faAnyFile;
constexpr const char* PictureExtension = "BMP";

// One search record for every picture box, used only while a pattern is being searched.
TSearchRec& PatternSearchRec() {
    static TSearchRec rec;
    return rec;
}

// An item's file as one paint of it sees it. The name is resolved on the drive once; the
// test for an ordinary file, the size and the reading then go through one descriptor, opened
// for reading only whatever FileMode says (a picture on a CD, or one the user may not change,
// is still shown), and FileMode is left alone. Nothing outlives the paint.
class TItemFile {
public:
    explicit TItemFile(const String& fileName) {
        const THostPath p = ResolveDosPath(fileName, TResolveMode::Existing);
        // What FileExists does not count: missing, a folder, a hidden name, a device.
        if (p.Error || p.Name.empty() || IsHiddenName(p.Name)) return;
        // Without waiting for a writer: a pipe or a folder opens at once and is then no
        // ordinary file.
        FHandle.Fd = ::open(p.Host.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        struct stat st {};
        if (FHandle.Fd < 0) {
            const int err = errno;
            // Only an ordinary file that cannot be opened is an error; anything else is none.
            if (::stat(p.Host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
            throw EInOutError(DosErrorFromErrno(err));
        }
        if (::fstat(FHandle.Fd, &st) != 0) throw EInOutError(DosErrorFromErrno(errno));
        if (!S_ISREG(st.st_mode)) return;
        FSize = Longint(std::min<off_t>(st.st_size, std::numeric_limits<Longint>::max()));
    }

    // Bytes; 0 when there is no ordinary file of that name.
    Longint Size() const { return FSize; }

    // The whole file (Size bytes at most: the caller bounds Size before reading).
    std::vector<std::uint8_t> ReadAll() {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(FSize));
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(FHandle.Fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw EInOutError(DosErrorFromErrno(errno));
            if (n == 0) break; // shrank since: what is there is decoded
            got += std::size_t(n);
        }
        bytes.resize(got);
        return bytes;
    }

private:
    static bool IsHiddenName(const String& name) {
        return name[0] == '.' && name != "." && name != "..";
    }

    struct TDescriptor {
        int Fd = -1;
        ~TDescriptor() {
            if (Fd >= 0) ::close(Fd);
        }
    };
    TDescriptor FHandle;
    Longint FSize = 0;
};

// A picture file must be a whole BMP file, as LoadFromFile reads it: the bare forms that
// LoadFromBytes also takes are refused with the decoder's own message.
void LoadPictureFile(TBitmap* picture, std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M') (void)DecodeBmp(bytes);
    picture->LoadFromBytes(bytes);
}

} // namespace

TQxPicBox::TQxPicBox(TComponent* owner) : TCustomListBox(owner) {
    FBacKPic = std::make_unique<TBitmap>();
    SetStyle(lbOwnerDrawFixed);
    SetItemHeight(DefaultItemHeight);
    FPicHeight = DefaultPicHeight;
    FPicWidth = DefaultPicWidth;
    FPicMaxSize = DefaultPicMaxSize;
}

TQxPicBox::~TQxPicBox() {
    FBacKPic.reset();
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

    TStrings* items = Items();
    // A new fill is a new list: its failures may be reported again.
    FReported.clear();
    items->BeginUpdate();
    struct EndUpdate {
        TStrings* Items;
        ~EndUpdate() { Items->EndUpdate(); }
    } endUpdate{items};
    items->Clear();

    TSearchRec& rec = PatternSearchRec();
    struct CloseSearch {
        TSearchRec& Rec;
        ~CloseSearch() { FindClose(Rec); }
    } closeSearch{rec};
    const String folder = ExtractFilePath(FPicPattern);
    for (int found = FindFirst(FPicPattern, PatternSearchAttr, rec); found == 0;
         found = FindNext(rec))
        items->Add(folder + rec.Name);
}

void TQxPicBox::DrawCross(TCanvas* canvas, const TRect& p, TColor color) {
    canvas->Pen()->SetColor(color);
    canvas->Pen()->SetWidth(CrossPenWidth);
    canvas->MoveTo(p.Left, p.Top);
    canvas->LineTo(p.Right, p.Bottom);
    canvas->MoveTo(p.Right, p.Top);
    canvas->LineTo(p.Left, p.Bottom);
}

bool TQxPicBox::AlreadyReported(int index, const String& fileName) {
    // Forget the items that hold another file by now, so that the set stays within the list.
    TStrings* items = Items();
    std::erase_if(FReported, [&](const std::pair<int, String>& r) {
        return r.first >= items->Count() || items->Strings(r.first) != r.second;
    });
    return !FReported.insert({index, fileName}).second;
}

void TQxPicBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
    // A selected item of a list without the focus, or an item of a disabled list, keeps what
    // it shows.
    if (state != 0 && !(state & odFocused)) return;
    auto picture = std::make_unique<TBitmap>();

    if (FPicHeight < MinPicSize) FPicHeight = MinPicSize;
    if (ItemHeight() < FPicHeight) FPicHeight = Integer(ItemHeight());
    if (FPicWidth < MinPicSize) FPicWidth = MinPicSize;
    if (Columns() > 0) {
        if (Width() / Columns() < FPicWidth) FPicWidth = Integer(Width() / Columns());
    } else if (FPicWidth > Width()) {
        FPicWidth = Integer(Width());
    }

    TCanvas* c = Canvas();
    c->CopyRect(rect, FBacKPic->Canvas(), {0, 0, FBacKPic->Width(), FBacKPic->Height()});

    TRect p;
    p.Left = rect.Left + (rect.Right - rect.Left - FPicWidth) / 2;
    p.Right = p.Left + FPicWidth;
    p.Top = rect.Top + (rect.Bottom - rect.Top - FPicHeight) / 2;
    p.Bottom = p.Top + FPicHeight;

    const String fileName = Items()->Strings(index);
    try {
        TItemFile file(fileName);
        const Longint size = file.Size();
        if (size == 0) {
            DrawCross(c, p, MissingCrossColor);
        } else if (size < FPicMaxSize) {
            LoadPictureFile(picture.get(), file.ReadAll());
            c->CopyRect(p, picture->Canvas(), {0, 0, picture->Width(), picture->Height()});
        } else {
            DrawCross(c, p, TooLargeCrossColor);
        }
    } catch (const Exception&) {
        // Shown once in the application's error box; later paints leave the cell as the
        // failure left it, without bringing the box back.
        if (AlreadyReported(index, fileName)) return;
        throw;
    }
    // The file is readable now: should it break again, that is worth a new report.
    FReported.erase({index, fileName});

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
