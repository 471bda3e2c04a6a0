#pragma once

// Reads a form description (ui/FormParser.h gives the format) into an existing root component,
// as a form's constructor reads its own description:
//
// - The class named in the text must be the root's class or one of its bases. The root takes
//   the text's name and its properties.
// - Each nested `object Name: TClass` is created with the root as owner (every component of a
//   form belongs to the form). Its class is looked up among the classes of the root's
//   published fields, then in the registry. It gets its name, then the root's published field
//   of that name (if any) points to it, then SetParentComponent gives it the enclosing
//   object, then its properties are set in the order of the text, then its nested objects.
// - csLoading is set on the root and on every component from its creation on.
// - Events are bound by name to the root's published methods when read.
// - References to components are resolved after the whole text is read, in text order, by
//   name among the root's components (or the root itself), so they may point forward.
// - Then Loaded is called, the root first and then the components in creation order, as the
//   original does; TComponent::Loaded clears csLoading, and the reader clears csReading.
//
// - Every published field of the root must be filled: one that no object of the text names
//   is refused, as the form's code would crash at its first use.
//
// Every problem raises EReadError "fileName(line): problem", also what a constructor, setter or
// Loaded raises while the text is read (a broken picture, no timer left: the line of its
// property or object). Before the exception leaves, the components this read created are
// deleted again and the root's fields pointing to them are cleared; properties already set on
// the root keep their values.
//
// A design-time read (TFormReadOptions::Designing, the form designer's) reads the program's
// form into a plain TForm: the class in the text is only reported, csDesigning is set on
// every component before its properties, events are names reported to OnEvent, published
// fields are not required. The designer pastes with ReadComponentsInto and edits one property
// with SetPropertyText.
//
// Read from the most derived constructor (or after construction): in a base constructor the
// root's ClassInfo() is still the base class's, without the form's fields and methods.

#include "rtl/Types.h"

#include <functional>
#include <string_view>
#include <vector>

namespace qx {

class TComponent;
class TPersistent;
struct TPropInfo;

// The form description of the resource table (type "FORM") named resourceName; messages name
// the file the resource was made from (or the resource, when the table does not know it).
void ReadComponentRes(TComponent* root, const String& resourceName);

// fileName names the text in messages ("Main.dfm(12): ...").
void ReadComponent(TComponent* root, std::string_view text, const String& fileName);

struct TFormReadOptions {
    // Design-time read: csDesigning is set on the root and every component created (before
    // their properties are set); the root's class is not checked against the text's; published
    // fields need not exist; events are not bound but reported to OnEvent.
    bool Designing = false;
    std::function<void(TComponent& c, const TPropInfo& event, const String& handler)> OnEvent;
    String* RootClassName = nullptr; // out: the class the text names for the root
    // Every property but events as read, after it was set: propPath dotted ("Glyph.Data"), the
    // value's text as written (it may span lines), its line. A designer keeps it to write it
    // back while the value stays what the read left (TFormReadRecord of ui/FormWriter.h).
    std::function<void(TComponent& c, const String& propPath, std::string_view valueText, int line)>
        OnProperty;
};
void ReadComponent(TComponent* root, std::string_view text, const String& fileName,
                   const TFormReadOptions& options);

// Paste: the text's top-level objects (one or more, one after another) created with `root` as
// owner and `parent` as parent (null: the root), as the reader creates nested objects. Names
// the root's components already have are made unique (Button1 taken: Button2, the first free
// number), references among the pasted objects follow those renames, and a reference to a
// component the root lacks stays unset. Returns the top-level ones created. All or nothing: on
// error (EReadError) nothing created stays.
std::vector<TComponent*> ReadComponentsInto(TComponent* root, TComponent* parent,
                                            std::string_view text, const String& fileName,
                                            const TFormReadOptions& options);

// Sets one property from its value text (as PropertyText of ui/FormWriter.h writes it), path
// dotted for a sub-object's property; component names are resolved among root's components
// (and root itself). Bad text raises EReadError (without file and line) and changes nothing.
void SetPropertyText(TPersistent& obj, std::string_view path, std::string_view valueText,
                     TComponent* root);

} // namespace qx
