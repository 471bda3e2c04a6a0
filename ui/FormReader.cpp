/*
 * Builds live components from a form description: a whole form read into a root, a clipboard's
 * objects pasted under a parent, or one property set from its text. The text is parsed first, and
 * a Reader used once works through the result. ReadObject creates a component and recurses into
 * its nested objects, ReadProperty follows a dotted name to the owning object, and SetValue
 * converts the value by the property's kind. Component references wait in FFixups until the
 * objects exist and are set before Loaded runs. When a read or paste throws, Undo takes back what
 * FCreated and FFields recorded.
 */
#include "ui/FormReader.h"

#include "rtl/Exceptions.h"
#include "rtl/Resources.h"
#include "rtl/Strings.h"
#include "ui/ClassRegistry.h"
#include "ui/Component.h"
#include "ui/FormParser.h"

#include <algorithm>
#include <unordered_map>

namespace qx {

namespace {

constexpr const char* FormResourceType = "FORM";

// A component reference, resolved once the whole text is read.
struct Fixup {
    // For a dotted name this is the sub-object that has the property, not the component around it.
    TObject* Target;
    const TPropInfo* Prop;
    // Both names point into the parsed tree, so the tree must stay alive and unmoved until
    // ResolveFixups has run.
    const String* PropName;
    const String* ComponentName;
    int Line;
};

// One instance serves one operation, as nothing empties the name index, the fixups or the created
// list. It keeps references to the file name and the options, which must outlive it.
class Reader {
public:
    // A null root is for SetOne only: Read and Paste use FRoot without asking.
    Reader(TComponent* root, const String& fileName, const TFormReadOptions& options)
        : FRoot(root), FRootInfo(root ? root->ClassInfo() : nullptr), FFile(fileName),
          FOptions(options) {}

    void Read(const TFormObject& tree) {
        if (FOptions.RootClassName) *FOptions.RootClassName = tree.ClassName;
        // Checked before the root is touched, so a wrong class needs no Undo.
        if (!FOptions.Designing && (!FRootInfo || !FRootInfo->InheritsFrom(tree.ClassName)))
            Fail(tree.Line, SReadRootClass, {tree.ClassName, FRoot->ClassName()});
        if (FOptions.Designing) FRoot->SetDesigning(true);
        FRoot->SetLoading(true);
        // Components the root already owns, perhaps made in its constructor, are indexed first, so
        // an object of the text with the same name is refused as a duplicate.
        IndexNames();
        FCurrent = FRoot;
        try {
            if (!tree.Name.empty()) AtLine(tree.Line, [&] { FRoot->SetName(tree.Name); });
            ReadProperties(*FRoot, tree);
            for (const TFormObject& child : tree.Children)
                ReadObject(child, FRoot);
            // References are set before any Loaded runs, so a component's Loaded can already use
            // the components it refers to.
            ResolveFixups();
            CheckFields(tree.Line);
            AtLine(tree.Line, [&] { FRoot->Loaded(); });
            for (std::size_t i = 0; i < FCreated.size(); ++i)
                AtLine(FCreatedLines[i], [&] { FCreated[i]->Loaded(); });
        } catch (...) {
            Undo();
            throw;
        }
        FRoot->SetLoading(false);
        for (TComponent* c : FCreated)
            c->SetLoading(false);
    }

    // Objects of a clipboard's text into the root, under `parent`; names that the root's
    // components already have are made unique, references among the pasted objects follow
    // their renames, and a reference to a component the root does not have stays unset.
    std::vector<TComponent*> Paste(const std::vector<TFormObject>& objects, TComponent* parent) {
        // Must be set before the first ReadObject: it turns a duplicate name from an error into a
        // rename, lets an unknown reference pass, and keeps Undo off the root's loading flag,
        // which a paste never sets.
        FPasting = true;
        IndexNames();
        std::vector<TComponent*> top;
        try {
            // Only the outermost objects go into the result; their nested ones are found in
            // FCreated alone.
            for (const TFormObject& node : objects)
                top.push_back(ReadObject(node, parent));
            ResolveFixups();
            for (std::size_t i = 0; i < FCreated.size(); ++i)
                AtLine(FCreatedLines[i], [&] { FCreated[i]->Loaded(); });
        } catch (...) {
            Undo();
            throw;
        }
        for (TComponent* c : FCreated)
            c->SetLoading(false);
        return top;
    }

    // One property set from its text, references resolved at once.
    void SetOne(TPersistent& obj, const TFormProperty& prop) {
        // Null when obj is no component, a font for instance; SetValue and ReadProperty then skip
        // the callbacks, which need a component to name.
        FCurrent = dynamic_cast<TComponent*>(&obj);
        ReadProperty(obj, prop);
        // FPasting is false here, so a name that is not found is an error. Without a root,
        // FindByName finds nothing and "nil" is the only reference accepted.
        ResolveFixups();
    }

private:
    [[noreturn]] void Fail(int line, MsgId id,
                           std::initializer_list<std::string_view> args = {}) const {
        RaiseFormError(FFile, line, id, args);
    }

    // Runs what the text asks of a component (create, set, load): a setter's own exception
    // (a broken picture, no timer left) is a problem of the text at that line too.
    template <class F> void AtLine(int line, F&& step) const {
        // An EReadError goes on unchanged, because one from Fail already carries its file and line
        // and would get a second prefix. Another Exception becomes an EReadError at this line;
        // what does not derive from Exception passes through as it is.
        try {
            step();
        } catch (const EReadError&) {
            throw;
        } catch (const Exception& e) {
            RaiseFormError(FFile, line, e.Message());
        }
    }

    // A published field of the form that no object of the text filled would crash the form's
    // code at its first use.
    void CheckFields(int line) const {
        // Goes up through Parent, so fields declared by the root's base classes are checked too.
        for (const TClassInfo* info = FRootInfo; info; info = info->Parent)
            for (const TFieldInfo& field : info->Fields)
                if (!field.Get(*FRoot)) Fail(line, SReadFieldNotFilled, {field.Name});
    }

    void IndexNames() {
        // Keys are upper-case, so lookups must convert the name the same way. Unnamed components
        // stay out, and emplace keeps the first of two equal names.
        for (TComponent* c : FRoot->Components())
            if (!c->Name().empty()) FNames.emplace(AnsiUpperCase(c->Name()), c);
    }

    const TClassInfo* FindClassFor(std::string_view name) const {
        // The classes of the root's own fields win over a registered class of the same name.
        if (const TClassInfo* info = FRootInfo->FindFieldClass(name)) return info;
        return FindClass(name);
    }

    // A pasted component may not take the form's own name either (references find the form
    // first).
    bool NameTaken(const String& key) const {
        return FNames.contains(key) || (FPasting && AnsiUpperCase(FRoot->Name()) == key);
    }

    // Button1 taken: Button2, the first free number after the name's stem.
    String UniqueName(const String& name) const {
        // Trailing digits are cut and counting starts at 1, not at the old number: with Button1
        // and Button2 taken, "Button1" gives the stem "Button" and then Button3, while a taken
        // "Button7" becomes Button1 if that is free. A name without digits, "Panel", is tried as
        // Panel1.
        std::size_t stem = name.size();
        while (stem > 0 && name[stem - 1] >= '0' && name[stem - 1] <= '9')
            --stem;
        String base = name.substr(0, stem);
        for (long long n = 1;; ++n) {
            String candidate = base + IntToStr(n);
            if (!NameTaken(AnsiUpperCase(candidate))) return candidate;
        }
    }

    // Creates the component of one object, then its nested ones with it as their parent. The
    // parser's limit on nesting bounds the recursion.
    TComponent* ReadObject(const TFormObject& node, TComponent* parent) {
        const TClassInfo* info = FindClassFor(node.ClassName);
        if (!info) Fail(node.Line, SReadClassNotFound, {node.ClassName});
        if (!info->Create) Fail(node.Line, SReadAbstractClass, {node.ClassName});
        String name = node.Name;
        String key = AnsiUpperCase(name);
        if (!name.empty() && NameTaken(key)) {
            if (!FPasting) Fail(node.Line, SReadDuplicateName, {node.Name});
            name = UniqueName(name);
            // The key is still the old name here, as that is what references in the text use. It
            // is then computed again, so that FNames gets the new name.
            FRenames[key] = name;
            key = AnsiUpperCase(name);
        }

        TComponent* c = nullptr;
        AtLine(node.Line, [&] { c = info->Create(FRoot); });
        // Recorded at once, before any step that can fail, so that Undo also deletes a component
        // that is only half set up. The two lists grow together and share their index.
        FCreated.push_back(c);
        FCreatedLines.push_back(node.Line);
        if (FOptions.Designing) c->SetDesigning(true);
        if (!name.empty()) FNames.emplace(std::move(key), c);
        c->SetLoading(true);
        AtLine(node.Line, [&] { c->SetName(name); });
        if (!name.empty())
            if (const TFieldInfo* field = FRootInfo->FindField(name)) {
                // The field is looked up by the final name, after a possible rename. Set returns
                // false when the component's class does not fit the field.
                if (!field->Set(*FRoot, c))
                    Fail(node.Line, SReadFieldClass, {node.Name, info->Name});
                // Noted only after Set has succeeded, so Undo clears just the fields this read has
                // filled.
                FFields.push_back(field);
            }
        AtLine(node.Line, [&] { c->SetParentComponent(parent); });
        // Not put back after the nested objects are read. That works because an object's own
        // properties come before its children, so nothing of the outer object is left to set.
        FCurrent = c;
        ReadProperties(*c, node);
        for (const TFormObject& child : node.Children)
            ReadObject(child, c);
        return c;
    }

    void ReadProperties(TObject& target, const TFormObject& node) {
        for (const TFormProperty& prop : node.Properties)
            ReadProperty(target, prop);
    }

    // Font.Height: every part before the last is a sub-object of the one before.
    void ReadProperty(TObject& target, const TFormProperty& prop) {
        TObject* obj = &target;
        std::string_view path = prop.Name;
        // Length of the path walked so far, for the message. With "Font.Height" the first round
        // makes it 4, so a Font that is no sub-object is reported as "Font"; otherwise it becomes
        // 5 with the dot, and the second round finds Height in the sub-object and leaves the loop.
        std::size_t consumed = 0;
        const TPropInfo* p = nullptr;
        for (;;) {
            std::size_t dot = path.find('.');
            std::string_view part = path.substr(0, dot);
            const TClassInfo* info = obj->ClassInfo();
            p = info ? info->FindProperty(part) : nullptr;
            if (!p) Fail(prop.Line, SReadUnknownProperty, {prop.Name});
            if (dot == std::string_view::npos) break;
            consumed += part.size();
            TPersistent* sub = p->Kind == TPropKind::Object ? p->GetObject(*obj) : nullptr;
            if (!sub)
                Fail(prop.Line, SReadNotAnObject,
                     {std::string_view(prop.Name).substr(0, consumed)});
            obj = sub;
            path = path.substr(dot + 1);
            ++consumed;
        }
        // A path must end at a plain value: "Font = ..." is refused, since a sub-object is changed
        // only through its own properties.
        if (p->Kind == TPropKind::Object) Fail(prop.Value.Line, SReadInvalidValue, {prop.Name});
        // Only the last part has to be writable; the sub-objects on the way are fetched, not
        // assigned.
        if (!p->Writable) Fail(prop.Line, SReadReadOnly, {prop.Name});
        AtLine(prop.Line, [&] { SetValue(*obj, *p, prop); });
        // Reached only if SetValue did not throw. A component reference is reported when it is
        // queued, before ResolveFixups sets it. Events have OnEvent instead.
        if (FOptions.OnProperty && FCurrent && p->Kind != TPropKind::Event)
            FOptions.OnProperty(*FCurrent, prop.Name, prop.Source, prop.Line);
    }

    void SetOrdinal(TObject& obj, const TPropInfo& p, const TFormProperty& prop, long long v) {
        // Numbers, named constants, enum positions and set masks all pass this range check;
        // Booleans go to SetOrd directly.
        if (v < p.MinValue || v > p.MaxValue)
            Fail(prop.Value.Line, SReadOutOfRange, {IntToStr(v), prop.Name});
        p.SetOrd(obj, v);
    }

    [[noreturn]] void FailIdent(const TFormProperty& prop, const String& ident) const {
        Fail(prop.Value.Line, SReadUnknownIdent, {ident, prop.Name});
    }

    void SetValue(TObject& obj, const TPropInfo& p, const TFormProperty& prop) {
        const TFormValue& v = prop.Value;
        // Never returns, as Fail throws; the lines after each call rely on that.
        auto invalid = [&] { Fail(v.Line, SReadInvalidValue, {prop.Name}); };
        const bool numeric = p.Kind == TPropKind::Integer || p.Kind == TPropKind::Color ||
                             p.Kind == TPropKind::Float;
        // Comes before the switch because the number did not fit v.Int or v.Float, so the message
        // quotes the text as written. For other kinds of property the check of the value's kind
        // refuses it.
        if (v.OutOfRange && numeric) Fail(v.Line, SReadOutOfRange, {v.Text, prop.Name});
        switch (p.Kind) {
        case TPropKind::Integer:
        case TPropKind::Color:
            if (v.Kind == TFormValueKind::Integer) {
                SetOrdinal(obj, p, prop, v.Int);
            } else if (v.Kind == TFormValueKind::Ident) {
                const TIdentEntry* e = FindIdent(p.Idents, v.Text);
                if (!e) {
                    // A property without named constants reports an invalid value; one that has
                    // them reports the unknown identifier by name.
                    if (p.Idents.empty()) invalid();
                    FailIdent(prop, v.Text);
                }
                SetOrdinal(obj, p, prop, e->Value);
            } else {
                invalid();
            }
            break;
        case TPropKind::Boolean:
            if (v.Kind != TFormValueKind::Ident) invalid();
            if (SameText(v.Text, "True"))
                p.SetOrd(obj, 1);
            else if (SameText(v.Text, "False"))
                p.SetOrd(obj, 0);
            else
                FailIdent(prop, v.Text);
            break;
        case TPropKind::Enum: {
            if (v.Kind != TFormValueKind::Ident) invalid();
            auto it = std::find_if(p.Names.begin(), p.Names.end(),
                                   [&](const String& n) { return SameText(n, v.Text); });
            if (it == p.Names.end()) FailIdent(prop, v.Text);
            // The ordinal is the position in Names, the first name being 0, so the order of Names
            // must match the enum's values.
            SetOrdinal(obj, p, prop, it - p.Names.begin());
            break;
        }
        case TPropKind::Set: {
            if (v.Kind != TFormValueKind::Set) invalid();
            // Each name sets the bit of its position in Names: positions 0 and 2 give 1 | 4 = 5. A
            // repeated name changes nothing, and [] gives 0. Positions must stay below 64, the
            // width of the mask.
            long long bits = 0;
            for (const String& name : v.Names) {
                auto it = std::find_if(p.Names.begin(), p.Names.end(),
                                       [&](const String& n) { return SameText(n, name); });
                if (it == p.Names.end()) FailIdent(prop, name);
                bits |= 1LL << (it - p.Names.begin());
            }
            SetOrdinal(obj, p, prop, bits);
            break;
        }
        case TPropKind::Float:
            // An integer is accepted too, so 3 can stand for 3.0.
            if (v.Kind == TFormValueKind::Float)
                p.SetFloat(obj, v.Float);
            else if (v.Kind == TFormValueKind::Integer)
                p.SetFloat(obj, double(v.Int));
            else
                invalid();
            break;
        case TPropKind::String:
            if (v.Kind != TFormValueKind::String) invalid();
            p.SetString(obj, v.Text);
            break;
        case TPropKind::Strings: {
            if (v.Kind != TFormValueKind::List) invalid();
            // The lines are collected first, so a bad item leaves the property as it was. An empty
            // list sets no lines.
            std::vector<String> lines;
            lines.reserve(v.Items.size());
            for (const TFormValue& item : v.Items) {
                if (item.Kind != TFormValueKind::String)
                    Fail(item.Line, SReadInvalidValue, {prop.Name});
                lines.push_back(item.Text);
            }
            p.SetStrings(obj, lines);
            break;
        }
        case TPropKind::Binary:
            if (v.Kind != TFormValueKind::Binary) invalid();
            p.SetBinary(obj, v.Bytes);
            break;
        case TPropKind::Component:
            if (v.Kind != TFormValueKind::Ident) invalid();
            // nil needs no lookup and is set at once. Other names wait, and the queued pointers
            // refer to the parsed property itself, not to a copy.
            if (SameText(v.Text, "nil"))
                p.SetComponent(obj, nullptr);
            else
                FFixups.push_back({&obj, &p, &prop.Name, &v.Text, v.Line});
            break;
        case TPropKind::Event: {
            if (v.Kind != TFormValueKind::Ident) invalid();
            if (FOptions.Designing) {
                // A name only: the design form has none of the program's methods.
                if (FOptions.OnEvent && FCurrent) FOptions.OnEvent(*FCurrent, p, v.Text);
                break;
            }
            if (!FRootInfo) invalid();
            // Looked up in the root's class, whichever component has the event, and bound to the
            // root as the instance. SetEvent returns false when the method does not fit the event.
            const TMethodInfo* m = FRootInfo->FindMethod(v.Text);
            if (!m) Fail(v.Line, SReadMethodNotFound, {v.Text, prop.Name});
            if (!p.SetEvent(obj, *m, *FRoot))
                Fail(v.Line, SReadMethodSignature, {v.Text, prop.Name});
            break;
        }
        case TPropKind::Object: invalid();
        }
    }

    // The index of names serves when it still holds (a setter may rename or free a component).
    TComponent* FindByName(const String& name) const {
        if (!FRoot) return nullptr;
        // Renames come first: if a pasted Button1 became Button2, a pasted reference to Button1
        // must reach the copy and not the Button1 that was there before.
        if (auto renamed = FRenames.find(AnsiUpperCase(name)); renamed != FRenames.end())
            return FRoot->FindComponent(renamed->second);
        if (SameText(FRoot->Name(), name)) return FRoot;
        auto it = FNames.find(AnsiUpperCase(name));
        // Owns is asked before Name(), because a component freed since it was indexed must not be
        // dereferenced. The name is compared again in case a setter changed it.
        if (it != FNames.end() && FRoot->Owns(it->second) && SameText(it->second->Name(), name))
            return it->second;
        // Finds components that were renamed or added after the index was built.
        return FRoot->FindComponent(name);
    }

    void ResolveFixups() {
        for (const Fixup& f : FFixups) {
            TComponent* c = FindByName(*f.ComponentName);
            if (!c && FPasting) continue; // pasted into a form without it
            if (!c) Fail(f.Line, SReadUnresolvedReference, {*f.ComponentName, *f.PropName});
            bool fits = false;
            // False means that the component's class does not suit the property; an exception from
            // the setter is reported at the line of the reference.
            AtLine(f.Line, [&] { fits = f.Prop->SetComponent(*f.Target, c); });
            if (!fits) Fail(f.Line, SReadReferenceClass, {*f.ComponentName, *f.PropName});
        }
    }

    // Nothing half-built stays: the fields go back to null, the created components are deleted
    // (children before their parents), the root is no longer loading.
    void Undo() noexcept {
        // Cleared before the deletes, so that no field points to a deleted component while
        // destructors run.
        for (const TFieldInfo* field : FFields)
            field->Set(*FRoot, nullptr);
        // A child is created after its parent, so going backwards reaches it first.
        for (auto it = FCreated.rbegin(); it != FCreated.rend(); ++it)
            if (FRoot->Owns(*it)) delete *it; // it may already have gone with another one
        if (!FPasting) FRoot->SetLoading(false);
    }

    TComponent* FRoot;
    const TClassInfo* FRootInfo;
    const String& FFile;
    const TFormReadOptions& FOptions;
    bool FPasting = false;
    TComponent* FCurrent = nullptr; // whose properties are being read (the events' owner)
    std::unordered_map<String, String> FRenames; // pasted names made unique: upper old -> new
    std::vector<TComponent*> FCreated;
    std::vector<int> FCreatedLines; // where each created component's object opens
    std::vector<const TFieldInfo*> FFields;
    std::vector<Fixup> FFixups;
    std::unordered_map<String, TComponent*> FNames; // upper-case names of the root's components
};

} // namespace

void ReadComponent(TComponent* root, std::string_view text, const String& fileName) {
    ReadComponent(root, text, fileName, TFormReadOptions());
}

void ReadComponent(TComponent* root, std::string_view text, const String& fileName,
                   const TFormReadOptions& options) {
    QX_ASSERT(root);
    // Parsing finishes before the root is touched, so a syntax error changes nothing. The tree is
    // a local that outlives the Reader, whose fixups point into it.
    TFormObject tree = ParseForm(text, fileName);
    Reader(root, fileName, options).Read(tree);
}

std::vector<TComponent*> ReadComponentsInto(TComponent* root, TComponent* parent,
                                            std::string_view text, const String& fileName,
                                            const TFormReadOptions& options) {
    QX_ASSERT(root);
    std::vector<TFormObject> objects = ParseFormObjects(text, fileName);
    return Reader(root, fileName, options).Paste(objects, parent ? parent : root);
}

void SetPropertyText(TPersistent& obj, std::string_view path, std::string_view valueText,
                     TComponent* root) {
    // Messages without a file and line: the text is what was just typed.
    const String noFile;
    try {
        TFormProperty prop;
        prop.Name = String(path);
        prop.Line = 1;
        prop.Value = ParseFormValue(valueText, noFile);
        TFormReadOptions options;
        Reader(root, noFile, options).SetOne(obj, prop);
    } catch (const EReadError& e) {
        constexpr std::string_view Prefix = "(1): ";
        std::string_view m = e.Message();
        if (m.substr(0, Prefix.size()) == Prefix) throw EReadError(String(m.substr(Prefix.size())));
        throw;
    }
}

void ReadComponentRes(TComponent* root, const String& resourceName) {
    const TResourceEntry* entry = FindResourceEntry(FormResourceType, resourceName);
    if (!entry) {
        throw EReadError(FormatMsg(SReadResourceNotFound, {resourceName}));
    }
    // Messages name the form file the resource was made from, where the mistake is to be fixed.
    const String& fileName = entry->FileName.empty() ? resourceName : entry->FileName;
    // The resource's bytes are viewed in place with their size, so they need no terminating zero.
    ReadComponent(
        root,
        std::string_view(reinterpret_cast<const char*>(entry->Data.data()), entry->Data.size()),
        fileName);
}

} // namespace qx
