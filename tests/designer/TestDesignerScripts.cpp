// The designer as a program, through the headless driver: every form file of the tree opened
// and saved again, and the demo's miscellaneous window built from an empty form.
#include "support/UiFixture.h"

#include "app/Driver.h"
#include "app/Script.h"
#include "components/RegisterComponents.h"
#include "designer/Designer.h"
#include "designer/Document.h"
#include "rtl/Exceptions.h"
#include "support/ScratchDrive.h"
#include "ui/ClassRegistry.h"
#include "ui/FormReader.h"
#include "ui/FormTemplate.h"
#include "ui/FormWriter.h"
#include "ui/WinControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

namespace qx::test {
namespace {

namespace fs = std::filesystem;

const fs::path SourceDir = QX_SOURCE_DIR;

struct RunResult {
    int Code = -1;
    std::string Log, Err;
};

// The designer program with a form file (or none) under the driver, in this process.
RunResult RunDesigner(const std::string& scriptText, const std::string& file,
                      const fs::path& baseDir) {
    const script::Script s = script::ParseScript(scriptText, "designer-test", baseDir.string());
    std::ostringstream log, err;
    script::ScriptDriver driver(s, log, err);
    RunResult r;
    r.Code = driver.Run([&file] { return DesignerMain(file); });
    r.Log = log.str();
    r.Err = err.str();
    return r;
}

// Every form file of the tree: the demo's and the examples' templates, the test and fuzz
// descriptions (good and bad).
std::vector<fs::path> FormFiles() {
    std::vector<fs::path> files;
    for (const char* folder : {"demo", "examples", "tests/data/forms", "fuzz/corpus/form"})
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(SourceDir / folder)) {
            const std::string name = e.path().filename().string();
            if (e.is_regular_file() && (name.ends_with(".dfm") || name.ends_with(".dfm.in")))
                files.push_back(e.path());
        }
    std::sort(files.begin(), files.end());
    return files;
}

// The file in a scratch tree of the same shape, with the pictures a template names beside it.
fs::path CopyWithPictures(const fs::path& file, const fs::path& root) {
    const fs::path rel = fs::relative(file, SourceDir);
    const fs::path copy = root / rel;
    fs::create_directories(copy.parent_path());
    for (const fs::directory_entry& e : fs::directory_iterator(file.parent_path()))
        if (e.is_regular_file())
            fs::copy_file(e.path(), root / rel.parent_path() / e.path().filename());
    for (const char* pictures : {"resources/pictures", "resources/sprites"}) {
        fs::create_directories(root / pictures);
        fs::copy(SourceDir / pictures, root / pictures,
                 fs::copy_options::recursive | fs::copy_options::skip_existing);
    }
    return copy;
}

// Whether the designer's document takes the file (on a window system of its own).
bool DocumentOpens(const fs::path& file) {
    class Probe : public UiTest {
    public:
        void TestBody() override {}
        bool Opens(const fs::path& f) {
            SetUp();
            bool ok = true;
            try {
                RegisterComponentClasses();
                TDesignDocument::Open(f.string());
            } catch (const Exception&) {
                ok = false;
            }
            TearDown();
            return ok;
        }
    } probe;
    return probe.Opens(file);
}

// The main window's caption takes the focus; File > Save by its letters.
const char* const SaveScript = "start\n"
                               "wait 200\n"
                               "click 600 8\n"
                               "key Alt+F\n"
                               "key S\n"
                               "wait 200\n";
// The error box closed; the program goes on with a new form.
const char* const RefusedScript = "start\n"
                                  "wait 200\n"
                                  "key Enter\n"
                                  "wait 200\n";

// The lines a component rewrites itself while designed (an animation's current picture goes
// on as it runs), left out of a comparison.
std::string WithoutRunningValues(std::string text) {
    std::string out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find("AktPic = ") == std::string::npos) out += line + "\n";
    return out;
}

// The demo's and the examples' forms come back byte for byte; any other file the reader takes
// comes back in the canonical form (every property without a stored default written out, the
// client size as the window size), which itself comes back byte for byte; a file the reader
// refuses is reported and left alone.
TEST(DesignerScripts, EveryFormFileOfTheTreeOpensAndSavesToTheSameBytes) {
    const std::vector<fs::path> files = FormFiles();
    ASSERT_GT(files.size(), 40u);
    int exact = 0, canonical = 0, refused = 0;
    for (const fs::path& file : files) {
        const std::string rel = fs::relative(file, SourceDir).string();
        SCOPED_TRACE(rel);
        test::TempFolder temp("qx-designer");
        ASSERT_FALSE(temp.Path().empty());
        const fs::path copy = CopyWithPictures(file, temp.Path());
        const std::string original = ReadText(copy);
        if (!DocumentOpens(copy)) {
            const RunResult r = RunDesigner(RefusedScript, copy.string(), temp.Path());
            EXPECT_EQ(r.Code, 0) << r.Log << r.Err;
            EXPECT_NE(r.Log.find(" message \"" + copy.string()), std::string::npos)
                << "a box naming the file: " << r.Log;
            EXPECT_EQ(ReadText(copy), original) << "a refused file is left alone";
            ++refused;
            continue;
        }
        RunResult r = RunDesigner(SaveScript, copy.string(), temp.Path());
        EXPECT_EQ(r.Code, 0) << r.Log << r.Err;
        EXPECT_EQ(r.Log.find(" message "), std::string::npos) << r.Log;
        const std::string saved = ReadText(copy);
        if (rel.starts_with("demo/") || rel.starts_with("examples/")) {
            EXPECT_EQ(WithoutRunningValues(saved), WithoutRunningValues(original));
            ++exact;
            continue;
        }
        r = RunDesigner(SaveScript, copy.string(), temp.Path());
        EXPECT_EQ(r.Code, 0) << r.Log << r.Err;
        EXPECT_EQ(ReadText(copy), saved) << "the canonical form comes back as it is";
        ++(saved == original ? exact : canonical);
    }
    EXPECT_GE(exact, 8) << "the demo's four and the examples' four at least";
    EXPECT_GE(canonical, 5);
    EXPECT_GE(refused, 10) << "the broken ones";
    EXPECT_GE(canonical + exact + refused, int(files.size()));
}

// File > Open by its short cut from the design form, a name typed into the dialog on drive C:;
// then Run Form (F9) opens the running copy beside it.
TEST(DesignerScripts, OpensAFormOfDriveCThroughTheDialogAndRunsIt) {
    test::TempFolder temp("qx-designer");
    ASSERT_FALSE(temp.Path().empty());
    fs::copy_file(SourceDir / "demo" / "Extra.dfm.in", temp.Path() / "EXTRA.DFM");
    const std::string text = "drive " + temp.Path().string() +
                             "\nstart\nwait 200\nkey Ctrl+O\nwait 100\ntype EXTRA.DFM\n"
                             "key Enter\nwait 200\nkey F9\nwait 200\ndump\n";
    const RunResult r = RunDesigner(text, "", temp.Path());
    EXPECT_EQ(r.Code, 0) << r.Log << r.Err;
    EXPECT_NE(r.Log.find("\"QxTools Designer - EXTRA.DFM\""), std::string::npos) << r.Log;
    EXPECT_NE(r.Log.find("\nfrmSonstiges: TForm 230,110 472x300 \"frmSonstiges\""),
              std::string::npos)
        << "the design form: " << r.Log;
    EXPECT_NE(r.Log.find("\"frmSonstiges (running)\""), std::string::npos)
        << "the test window: " << r.Log;
}

// One line per component of a form read from its description, in the order of the tree:
// depth, name, class, bounds of controls, caption where the class publishes one.
std::vector<std::string> DumpForm(const std::string& text, const std::string& fileName) {
    std::vector<std::string> lines;
    TForm form(nullptr);
    TFormReadOptions options;
    options.Designing = true;
    String rootClass;
    options.RootClassName = &rootClass;
    ReadComponent(&form, ExpandFormTemplate(text, SourceDir.string(), fileName), fileName, options);
    std::function<void(const TComponent&, int)> add = [&](const TComponent& c, int depth) {
        std::ostringstream line;
        line << std::string(std::size_t(2 * depth), ' ') << c.Name() << ": "
             << (&c == &form ? rootClass : c.ClassInfo()->Name);
        if (auto* control = dynamic_cast<const TControl*>(&c))
            line << " " << control->Left() << "," << control->Top() << " " << control->Width()
                 << "x" << control->Height();
        // The caption as its class publishes it (the 3D label has one of its own).
        if (c.ClassInfo()->FindProperty("Caption")) line << " " << PropertyText(c, "Caption");
        lines.push_back(line.str());
        if (auto* w = dynamic_cast<const TWinControl*>(&c))
            for (const TControl* child : w->Controls())
                if (child->Owner() == &form) add(*child, depth + 1);
    };
    add(form, 0);
    for (const TComponent* c : form.Components())
        if (!c->IsControl()) add(*c, 1);
    return lines;
}

// The demo's miscellaneous window built from an empty form by palette clicks, drags,
// inspector edits and double clicks, saved by File > Save As: read back, it is the demo's
// frmSonstiges control for control, and its two handlers are named.
TEST(DesignerScripts, BuildsTheDemosMiscellaneousWindowFromAnEmptyForm) {
    test::TempFolder temp("qx-designer");
    ASSERT_FALSE(temp.Path().empty());
    const fs::path scripts = SourceDir / "tests" / "designer" / "scripts";
    const std::string text =
        "drive " + temp.Path().string() + "\n" + ReadText(scripts / "BuildExtra.txt");
    const RunResult r = RunDesigner(text, "", scripts);
    EXPECT_EQ(r.Code, 0) << r.Log << r.Err;
    EXPECT_EQ(r.Log.find(" message "), std::string::npos) << "no refused edit: " << r.Log;
    const std::string saved = ReadText(temp.Path() / "EXTRA.DFM");
    ASSERT_FALSE(saved.empty()) << r.Log;

    class Reader : public UiTest {
    public:
        void TestBody() override {}
        void Run(const std::string& saved) {
            SetUp();
            RegisterComponentClasses();
            const std::vector<std::string> built = DumpForm(saved, "EXTRA.DFM");
            const std::vector<std::string> demo =
                DumpForm(ReadText(SourceDir / "demo" / "Extra.dfm.in"), "Extra.dfm.in");
            EXPECT_EQ(built, demo);
            EXPECT_EQ(built.size(), 10u);
            TearDown();
        }
    } reader;
    reader.Run(saved);
    EXPECT_NE(saved.find("OnClick = SpeedButton1Click"), std::string::npos) << saved;
    EXPECT_NE(saved.find("OnChange = ScrollBar1Change"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Font.Style = [fsBold]"), std::string::npos) << saved;
    EXPECT_NE(saved.find("WindowA = DirectoryListBox1"), std::string::npos) << saved;
}

} // namespace
} // namespace qx::test
