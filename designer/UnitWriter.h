#pragma once

// The C++ unit of a designed form, in the style of the demo's units (demo/Extra.h/.cpp): the
// header declares the form class with one published field per named component and one method
// per named handler with its event's parameters; the source has the class info table (fields
// and methods through ClassBuilder), the constructor that reads the form's description
// (InitFromResource) and an empty body for each handler.
//
// The generated parts stand between marker comments ("// qx-designer: ..." and
// "// qx-designer: end"). Saving again rewrites only those parts (fields, handler
// declarations, includes, the class info table) and adds an empty body for each new handler
// before the end of the namespace; the user's handler bodies and every line outside the
// markers stay as they are. A handler no longer named in the form keeps its declaration, its
// body and its place in the table (its code may still be wanted; the user deletes it).

#include "rtl/Types.h"

#include <string>
#include <string_view>
#include <typeindex>

namespace qx {

class TDesignDocument;

struct TUnitText {
    std::string Header;
    std::string Source;
};

// headerName is the header's file name as the source includes it ("Unit1.h"); oldHeader and
// oldSource the files' present text, empty for a new unit.
TUnitText WriteUnit(const TDesignDocument& doc, const std::string& headerName,
                    std::string_view oldHeader, std::string_view oldSource);

// The parameter list of a handler for an event of that type ("TObject* Sender"); a type the
// designer does not know gets its parameters from the type's signature, named Arg1, Arg2, ...
String EventParameters(std::type_index eventType);
// The header that declares a component class for the source to include ("ui/Button.h"); empty
// for a class the designer does not know.
String ClassHeader(std::string_view className);

} // namespace qx
