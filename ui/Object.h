#pragma once

#include "rtl/Types.h"

namespace qx {

struct TClassInfo;

// Root of the class library's classes. ClassInfo() gives the published-property table of the
// object's class (chained to its base classes), for the streaming of form descriptions.
class TObject {
public:
    virtual ~TObject() = default;
    virtual const TClassInfo* ClassInfo() const { return nullptr; }
    String ClassName() const;
};

// An object whose content can be copied from another (Assign).
class TPersistent : public TObject {
public:
    // Copies `source` into this object; an unsupported source raises EConvertError-like
    // EInvalidOperation with the classic message.
    virtual void Assign(const TPersistent* source);

protected:
    // Called by Assign of the source side when the target does not know the source's class.
    virtual void AssignTo(TPersistent* dest) const;
};

} // namespace qx
