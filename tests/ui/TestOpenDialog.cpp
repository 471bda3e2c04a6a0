#include "rtl/Drives.h"
#include "rtl/FileNames.h"
#include "rtl/Strings.h"
#include "support/ScratchDrive.h"
#include "support/UiFixture.h"
#include "ui/Button.h"
#include "ui/ClassRegistry.h"
#include "ui/Dialogs.h"
#include "ui/Edit.h"
#include "ui/FileCtrls.h"
#include "ui/FormReader.h"
#include "ui/Label.h"
#include "ui/RegisterClasses.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdlib.h>
#include <vector>

namespace fs = std::filesystem;

namespace qx::test {
namespace {

const char* const ButtonsDir = "C:\\DEVKIT\\IMAGES\\BUTTONS";

// Drive C: on a fresh temporary folder:
//   DEVKIT\README.TXT
//   DEVKIT\IMAGES\BUTTONS with ABORT.BMP, NOTES.TXT, ALARM.BMP, zeta.bmp, .HIDDEN.BMP, the folder
//   OTHER (INNER.BMP) and the folder PICS.BMP (a folder is no file, whatever its name)
class OpenDialogTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Buttons = Root / "DEVKIT" / "IMAGES" / "BUTTONS";
        fs::create_directories(Buttons / "OTHER");
        fs::create_directories(Buttons / "PICS.BMP");
        Touch(Root / "DEVKIT" / "README.TXT");
        for (const char* name : {"ABORT.BMP", "NOTES.TXT", "ALARM.BMP", "zeta.bmp", ".HIDDEN.BMP"})
            Touch(Buttons / name);
        Touch(Buttons / "OTHER" / "INNER.BMP");
        Drive.Mount();
        Main = NewForm(300, 200);
        Dialog = new TOpenDialog(Main);
        Dialog->SetDefaultExt("BMP");
        Dialog->SetFilter("Bitmaps|*.BMP");
        Dialog->SetInitialDir("\\DEVKIT\\IMAGES\\BUTTONS");
        Dialog->SetTitle(A("Wählen sie eine Bitmap aus ..."));
    }
    void TearDown() override {
        Backend().OnIdle = nullptr;
        UiTest::TearDown();
    }
    static void Touch(const fs::path& p) { std::ofstream(p) << "x"; }

    using Step = std::function<void()>;
    // Execute, with each step run when the dialog waits for input. A dialog still open after
    // the last step is cancelled, and StillOpen says so.
    bool Execute(std::vector<Step> steps) {
        std::size_t next = 0;
        StillOpen = false;
        Dlg = nullptr;
        Backend().OnIdle = [&, this]() {
            if (!Dlg) Dlg = Screen()->ActiveForm();
            if (next < steps.size()) {
                steps[next++]();
                return true;
            }
            StillOpen = true;
            Dlg->SetModalResult(mrCancel);
            return true;
        };
        const bool result = Dialog->Execute();
        Backend().OnIdle = nullptr;
        Pump();
        return result;
    }
    template <class T> T* Part(const char* name) {
        auto* c = dynamic_cast<T*>(Dlg ? Dlg->FindComponent(name) : nullptr);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    TFileListBox* Files() { return Part<TFileListBox>("FileList"); }
    TDirectoryListBox* Folders() { return Part<TDirectoryListBox>("DirectoryList"); }
    TEdit* NameEdit() { return Part<TEdit>("FileNameEdit"); }
    void InjectClick(TControl* c, TPoint client) {
        const TPoint p = c->ClientToScreen(client);
        System().InjectMouseMove(p);
        System().InjectMouseButton(MouseButton::Left, true, p);
        System().InjectMouseButton(MouseButton::Left, false, p);
    }
    void InjectItemClick(TCustomListBox* list, const String& item, int times = 1) {
        const int index = list->Items()->IndexOf(item);
        ASSERT_GE(index, 0) << item;
        const TRect r = list->ItemRect(index);
        for (int i = 0; i < times; ++i)
            InjectClick(list, {r.Left + 20, (r.Top + r.Bottom) / 2});
    }
    void InjectButton(const char* name) {
        TButton* b = Part<TButton>(name);
        if (b) InjectClick(b, {b->Width() / 2, b->Height() / 2});
    }
    void InjectKey(WPARAM vk) {
        System().InjectKey(vk, true);
        System().InjectKey(vk, false);
    }
    void InjectText(std::string_view s) {
        for (unsigned char ch : s)
            System().InjectChar(ch);
    }
    // Selects the edit's text so that typing replaces it.
    void InjectRetype(std::string_view s) {
        InjectKey(VK_HOME);
        System().InjectKey(VK_SHIFT, true);
        InjectKey(VK_END);
        System().InjectKey(VK_SHIFT, false);
        InjectText(s);
    }
    // The BMP files of a host folder as the disk orders them: regular, not hidden, any case.
    std::vector<String> HostBitmaps(const fs::path& dir) {
        std::vector<String> names;
        for (const auto& e : fs::directory_iterator(dir)) {
            const String name = e.path().filename().string();
            if (e.is_regular_file() && name[0] != '.' &&
                AnsiUpperCase(e.path().extension().string()) == ".BMP")
                names.push_back(name);
        }
        return names;
    }

    ScratchDrive Drive{"qx-opendialog"};
    const fs::path& Root = Drive.Folder();
    fs::path Buttons;
    TForm* Main = nullptr;
    TOpenDialog* Dialog = nullptr;
    TForm* Dlg = nullptr;
    bool StillOpen = false;
};

TEST_F(OpenDialogTest, OpensWithItsTitleAndTheBitmapsOfInitialDirInDiskOrder) {
    String caption, path, edit, filter;
    std::vector<String> files;
    bool editFocused = false, modalFrame = false, centred = false;
    const bool r = Execute({[&] {
        caption = Dlg->Caption();
        files = Files()->Items()->Lines();
        path = Part<TLabel>("PathLabel")->Caption();
        edit = NameEdit()->Text();
        filter = Part<TControl>("FilterField")->Caption();
        editFocused = NameEdit()->Focused();
        modalFrame = Dlg->BorderStyle() == bsDialog && Dlg->Modal();
        centred = Dlg->Left() == (Screen()->Width() - Dlg->Width()) / 2 &&
                  Dlg->Top() == (Screen()->Height() - Dlg->Height()) / 2;
        InjectKey(VK_ESCAPE);
    }});
    EXPECT_FALSE(r);
    EXPECT_FALSE(StillOpen) << "Escape closes";
    EXPECT_EQ(caption, A("Wählen sie eine Bitmap aus ..."));
    EXPECT_EQ(files, HostBitmaps(Buttons)) << "no text files, no folders, no hidden files";
    EXPECT_EQ(files.size(), 3u);
    EXPECT_EQ(path, "c:\\devkit\\images\\buttons") << "the folder in lower case";
    EXPECT_EQ(edit, "*.BMP") << "the field starts with the pattern";
    EXPECT_EQ(filter, " Bitmaps");
    EXPECT_TRUE(editFocused);
    EXPECT_TRUE(modalFrame);
    EXPECT_TRUE(centred);
}

TEST_F(OpenDialogTest, AClickOnAFileAndOkGiveItsFullPath) {
    String edit;
    const bool r = Execute({
        [&] { InjectItemClick(Files(), "ALARM.BMP"); },
        [&] {
            edit = NameEdit()->Text();
            InjectButton("OKButton");
        },
    });
    EXPECT_TRUE(r);
    EXPECT_FALSE(StillOpen);
    EXPECT_EQ(edit, "ALARM.BMP") << "the click puts the name into the field";
    EXPECT_EQ(Dialog->FileName(), "C:\\DEVKIT\\IMAGES\\BUTTONS\\ALARM.BMP");
    EXPECT_EQ(ExtractFilePath(Dialog->FileName()) + "*.BMP", "C:\\DEVKIT\\IMAGES\\BUTTONS\\*.BMP");
    EXPECT_EQ(Screen()->ActiveForm(), Main) << "the owner is active again";
}

TEST_F(OpenDialogTest, ADoubleClickOnAFileChoosesIt) {
    const bool r = Execute({[&] { InjectItemClick(Files(), "zeta.bmp", 2); }});
    EXPECT_TRUE(r);
    EXPECT_FALSE(StillOpen);
    EXPECT_EQ(Dialog->FileName(), "C:\\DEVKIT\\IMAGES\\BUTTONS\\zeta.bmp");
}

TEST_F(OpenDialogTest, ADoubleClickOnAFolderOpensItAndTheFileListFollows) {
    ChDir("\\DEVKIT");
    std::vector<String> files;
    String path;
    const bool r = Execute({
        [&] { InjectItemClick(Folders(), "OTHER", 2); },
        [&] {
            files = Files()->Items()->Lines();
            path = Part<TLabel>("PathLabel")->Caption();
            InjectItemClick(Files(), "INNER.BMP");
            InjectKey(VK_RETURN); // OK is the default button
        },
    });
    EXPECT_TRUE(r);
    EXPECT_EQ(files, (std::vector<String>{"INNER.BMP"}));
    EXPECT_EQ(path.substr(0, 6), "c:\\...") << "a long path gives up its front folders";
    EXPECT_EQ(path.substr(path.size() - 6), "\\other");
    EXPECT_EQ(Dialog->FileName(), "C:\\DEVKIT\\IMAGES\\BUTTONS\\OTHER\\INNER.BMP");
    EXPECT_EQ(GetCurrentDir(), "C:\\DEVKIT") << "the drive's current folder is unchanged";
}

TEST_F(OpenDialogTest, EnterOnAFolderOrItsNameTypedOpensIt) {
    std::vector<String> afterEnter, afterTyped;
    String editAfterTyped;
    const bool r = Execute({
        [&] {
            Folders()->SetFocus();
            Folders()->SetItemIndex(Folders()->Items()->IndexOf("IMAGES"));
            InjectKey(VK_RETURN);
        },
        [&] {
            afterEnter = {Folders()->Directory()};
            NameEdit()->SetFocus();
            InjectRetype("buttons\\other");
            InjectKey(VK_RETURN);
        },
        [&] {
            afterTyped = {Folders()->Directory()};
            editAfterTyped = NameEdit()->Text();
            InjectKey(VK_ESCAPE);
        },
    });
    EXPECT_FALSE(r);
    EXPECT_FALSE(StillOpen);
    EXPECT_EQ(afterEnter, (std::vector<String>{"C:\\DEVKIT\\IMAGES"})) << "Enter in the list";
    EXPECT_EQ(afterTyped, (std::vector<String>{"C:\\DEVKIT\\IMAGES\\BUTTONS\\OTHER"}));
    EXPECT_EQ(editAfterTyped, "*.BMP") << "the field shows the pattern again";
}

TEST_F(OpenDialogTest, CancelEscapeAndTheCloseBoxReturnFalseAndKeepFileName) {
    struct Closer {
        const char* Name;
        std::function<void()> Close;
    };
    const std::vector<Closer> closers = {
        {"Abbrechen", [this] { InjectButton("CancelButton"); }},
        {"Escape", [this] { InjectKey(VK_ESCAPE); }},
        {"close box", [this] { PostMessage(Dlg->Handle(), WM_SYSCOMMAND, SC_CLOSE); }},
    };
    for (const Closer& c : closers) {
        Dialog->SetFileName("C:\\DEVKIT\\IMAGES\\BUTTONS\\ABORT.BMP");
        const bool r = Execute({
            [&] { InjectItemClick(Files(), "ALARM.BMP"); },
            [&] { c.Close(); },
        });
        EXPECT_FALSE(r) << c.Name;
        EXPECT_FALSE(StillOpen) << c.Name;
        EXPECT_EQ(Dialog->FileName(), "C:\\DEVKIT\\IMAGES\\BUTTONS\\ABORT.BMP") << c.Name;
    }
}

TEST_F(OpenDialogTest, TypedNamesAreJoinedWithTheFolderAndGetTheDefaultExtension) {
    struct Typed {
        const char* Text;
        const char* FileName;
    };
    const std::vector<Typed> cases = {
        {"abort", "C:\\DEVKIT\\IMAGES\\BUTTONS\\ABORT.BMP"}, // the disk's spelling
        {"neu", "C:\\DEVKIT\\IMAGES\\BUTTONS\\neu.BMP"},
        {"notes.txt", "C:\\DEVKIT\\IMAGES\\BUTTONS\\NOTES.TXT"},
        {"  other\\inner  ", "C:\\DEVKIT\\IMAGES\\BUTTONS\\OTHER\\INNER.BMP"},
        {"..\\bild", "C:\\DEVKIT\\IMAGES\\bild.BMP"},
        {"\\devkit\\readme.txt", "C:\\DEVKIT\\README.TXT"},
    };
    for (const Typed& c : cases) {
        Dialog->SetFileName("");
        const bool r = Execute({[&] {
            InjectRetype(c.Text);
            InjectKey(VK_RETURN);
        }});
        EXPECT_TRUE(r) << c.Text;
        EXPECT_EQ(Dialog->FileName(), c.FileName) << c.Text;
    }
}

TEST_F(OpenDialogTest, AWildcardTypedBecomesTheFilter) {
    std::vector<String> files;
    const bool r = Execute({
        [&] {
            InjectRetype("*.txt");
            InjectKey(VK_RETURN);
        },
        [&] {
            files = Files()->Items()->Lines();
            InjectItemClick(Files(), "NOTES.TXT", 2);
        },
    });
    EXPECT_TRUE(r);
    EXPECT_EQ(files, (std::vector<String>{"NOTES.TXT"})) << "the dialog stayed open, filtered";
    EXPECT_EQ(Dialog->FileName(), "C:\\DEVKIT\\IMAGES\\BUTTONS\\NOTES.TXT");
}

TEST_F(OpenDialogTest, StartFolderIsFileNamesThenInitialDirThenTheCurrentOne) {
    struct Start {
        const char* FileName;
        const char* InitialDir;
        const char* Folder;
    };
    ChDir("\\DEVKIT");
    const std::vector<Start> cases = {
        {"", "\\DEVKIT\\IMAGES\\BUTTONS", ButtonsDir},
        {"", "IMAGES", "C:\\DEVKIT\\IMAGES"}, // relative to the current folder
        {"", "\\NOWHERE", "C:\\DEVKIT"},      // missing: the current folder
        {"", "", "C:\\DEVKIT"},
        {"C:\\DEVKIT\\IMAGES\\BUTTONS\\OTHER\\X.BMP", "\\DEVKIT",
         "C:\\DEVKIT\\IMAGES\\BUTTONS\\OTHER"},
        {"C:\\GONE\\X.BMP", "\\DEVKIT\\IMAGES", "C:\\DEVKIT\\IMAGES"},
    };
    for (const Start& c : cases) {
        Dialog->SetFileName(c.FileName);
        Dialog->SetInitialDir(c.InitialDir);
        String folder, edit;
        Execute({[&] {
            folder = Folders()->Directory();
            edit = NameEdit()->Text();
            InjectKey(VK_ESCAPE);
        }});
        EXPECT_EQ(folder, c.Folder) << c.FileName << " / " << c.InitialDir;
        const String name = ExtractFileName(c.FileName);
        EXPECT_EQ(edit, name.empty() ? String("*.BMP") : name) << c.FileName;
        EXPECT_EQ(GetCurrentDir(), "C:\\DEVKIT");
    }
}

TEST_F(OpenDialogTest, FileMustExistRefusesAMissingFileWithAMessage) {
    Dialog->SetOptions(ofFileMustExist | ofHideReadOnly);
    const std::size_t before = Application()->ShownMessages().size();
    bool stillUp = false, readOnlyBox = true;
    const bool r = Execute({
        [&] {
            readOnlyBox = Dlg->FindComponent("ReadOnlyCheck") != nullptr;
            InjectRetype("fehlt");
            InjectKey(VK_RETURN);
        },
        [&] { InjectKey(VK_RETURN); }, // closes the message box
        [&] {
            stillUp = Dlg->Visible();
            InjectKey(VK_ESCAPE);
        },
    });
    EXPECT_FALSE(r);
    EXPECT_FALSE(StillOpen);
    EXPECT_TRUE(stillUp) << "the dialog stays after the message";
    EXPECT_FALSE(readOnlyBox) << "ofHideReadOnly";
    ASSERT_EQ(Application()->ShownMessages().size(), before + 1);
    EXPECT_NE(Application()->ShownMessages().back().Text.find("fehlt"), String::npos);
}

TEST_F(OpenDialogTest, InvalidOrTooLongNamesAreRefusedWithAMessage) {
    const std::vector<std::string> names = {"a<b", "a|b.bmp", std::string(250, 'x'),
                                            std::string(243, 'x')}; // too long only with ".BMP"
    for (const std::string& typed : names) {
        const std::size_t before = Application()->ShownMessages().size();
        Dialog->SetFileName("C:\\DEVKIT\\README.TXT");
        bool stillUp = false;
        const bool r = Execute({
            [&] {
                InjectRetype(typed);
                InjectKey(VK_RETURN);
            },
            [&] { InjectKey(VK_RETURN); }, // closes the message box
            [&] {
                stillUp = Dlg->Visible();
                InjectKey(VK_ESCAPE);
            },
        });
        EXPECT_FALSE(r) << typed;
        EXPECT_TRUE(stillUp) << typed;
        EXPECT_EQ(Dialog->FileName(), "C:\\DEVKIT\\README.TXT") << typed;
        ASSERT_EQ(Application()->ShownMessages().size(), before + 1) << typed;
        EXPECT_NE(Application()->ShownMessages().back().Text.find(A("ungültig")), String::npos);
    }
}

TEST_F(OpenDialogTest, UntitledIsOeffnenAndTheReadOnlyBoxSetsTheOption) {
    Dialog->SetTitle("");
    String caption;
    bool folderFocused = false;
    const bool r = Execute({
        [&] {
            caption = Dlg->Caption();
            System().InjectKey(VK_MENU, true);
            InjectKey('V'); // Alt+V: "&Verzeichnisse:"
            System().InjectKey(VK_MENU, false);
        },
        [&] {
            folderFocused = Folders()->Focused();
            TControl* box = Part<TControl>("ReadOnlyCheck");
            if (box) InjectClick(box, {5, box->Height() / 2});
        },
        [&] { InjectItemClick(Files(), "ABORT.BMP", 2); },
    });
    EXPECT_TRUE(r);
    EXPECT_EQ(caption, A("Öffnen"));
    EXPECT_TRUE(folderFocused) << "the label's accelerator focuses the folder list";
    EXPECT_EQ(Dialog->Options() & ofReadOnly, TOpenOptions(ofReadOnly));
    EXPECT_EQ(Dialog->FileName(), "C:\\DEVKIT\\IMAGES\\BUTTONS\\ABORT.BMP");
}

TEST_F(OpenDialogTest, FiltersSplitIntoNamesAndPatterns) {
    Dialog->SetFilter("Bitmaps|*.BMP|Texte|*.TXT;*.DOC|Alle|");
    const auto f = Dialog->Filters();
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[1], (std::pair<String, String>{"Texte", "*.TXT;*.DOC"}));
    EXPECT_EQ(f[2].second, "*.*") << "a missing pattern is every file";
    Dialog->SetFilterIndex(2);
    EXPECT_EQ(Dialog->FilterMask(), "*.TXT;*.DOC");
    Dialog->SetFilterIndex(9);
    EXPECT_EQ(Dialog->FilterMask(), "*.BMP") << "out of range: the first";
    Dialog->SetFilter("");
    EXPECT_EQ(Dialog->FilterMask(), "*.*");
}

TEST_F(OpenDialogTest, FormDescriptionSetsTheDialogAndKeepsItsDesignPosition) {
    RegisterFrameworkClasses();
    TForm form(nullptr);
    ReadComponent(&form,
                  "object F: TForm\n"
                  "  object OpenDialog1: TOpenDialog\n"
                  "    DefaultExt = 'BMP'\n"
                  "    Filter = 'Bitmaps|*.BMP'\n"
                  "    InitialDir = '\\DEVKIT\\IMAGES\\BUTTONS'\n"
                  "    Options = [ofHideReadOnly, ofFileMustExist]\n"
                  "    Title = 'W'#228'hlen sie eine Bitmap aus ...'\n"
                  "    Left = 544\n"
                  "    Top = 44\n"
                  "  end\n"
                  "end\n",
                  "Picbox.dfm");
    auto* d = dynamic_cast<TOpenDialog*>(form.FindComponent("OpenDialog1"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->DefaultExt(), "BMP");
    EXPECT_EQ(d->Filter(), "Bitmaps|*.BMP");
    EXPECT_EQ(d->InitialDir(), "\\DEVKIT\\IMAGES\\BUTTONS");
    EXPECT_EQ(d->Options(), TOpenOptions(ofHideReadOnly | ofFileMustExist));
    EXPECT_EQ(d->Title(), A("Wählen sie eine Bitmap aus ..."));
    EXPECT_EQ(d->DesignLeft(), 544);
    EXPECT_EQ(d->DesignTop(), 44);
    EXPECT_EQ(d->FilterIndex(), 1);
    EXPECT_EQ(d->FileName(), "");
}

} // namespace
} // namespace qx::test
