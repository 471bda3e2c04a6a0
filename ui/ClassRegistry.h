#pragma once

// The published side of the class library's classes: for each class its name, its base class,
// how to create an instance, its published properties in declaration order (with their stored
// defaults), and, for forms, the published fields and methods the form reader binds by name.
//
// A class declares its table once, next to its constructor:
//
//   // in the class body
//   QX_DECLARE_CLASSINFO
//
//   // in the .cpp
//   const TClassInfo& TQxPanel::StaticClassInfo() {
//       static const TClassInfo info = ClassBuilder<TQxPanel, TPanel>("TQxPanel")
//           .Enum("Style", &TQxPanel::Style, &TQxPanel::SetStyle, {"sTime", "sResShort",
//           "sResLong"}) .Build();
//       return info;
//   }
//
// A trailing argument after the setter (or after the names of an Enum or Set) is the stored
// default; without it the property has none and is always written.

#include "rtl/Exceptions.h"
#include "rtl/Types.h"
#include "ui/Component.h"

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace qx {

class TPersistent;
struct TClassInfo;
struct TMethodInfo;

// What a published property holds; it decides how a form description writes its value.
enum class TPropKind {
    Integer,   // 123, -13, $1F, or an identifier of the property's table (crHourGlass)
    Boolean,   // True, False
    Enum,      // an identifier of the enumeration; the n-th name is ordinal n
    Set,       // [fsBold, fsItalic]; the n-th name is bit n
    Float,     // 1.5, 2.5E3
    String,    // 'Gr'#246#223'e'
    Color,     // an integer or an identifier clXxx
    Strings,   // ('line 1' 'line 2'): the lines of a text list
    Binary,    // {0A1B2C...}
    Object,    // a persistent sub-object; its own properties are written Font.Height
    Component, // the name of another component of the form
    Event,     // the name of a published method of the form
};

// An identifier standing for an integer value (clRed, crHourGlass).
struct TIdentEntry {
    long long Value;
    std::string_view Name;
};

// The identifiers of an Enum or Set, by ordinal. Takes a braced list, an array of C strings
// or a vector.
class TNames {
public:
    TNames(std::initializer_list<const char*> names) : FNames(names.begin(), names.end()) {}
    template <std::size_t N> TNames(const char* const (&names)[N]) : FNames(names, names + N) {}
    TNames(std::vector<String> names) : FNames(std::move(names)) {}
    std::vector<String> Take() && { return std::move(FNames); }

private:
    std::vector<String> FNames;
};

// One published property. Accessors take the object as TObject; they were bound to the
// class's member functions by ClassBuilder, which knows the real class.
struct TPropInfo {
    String Name;
    TPropKind Kind = TPropKind::Integer;
    std::vector<String> Names;           // Enum, Set
    std::span<const TIdentEntry> Idents; // Integer, Color: identifiers accepted as values
    // Integer, Color, Enum, Set: the range of the setter's parameter type.
    long long MinValue = 0;
    long long MaxValue = 0;

    // The stored default: a fresh instance has it and a writer leaves it out. Without one the
    // property is always written.
    bool HasDefault = false;
    long long DefaultOrd = 0; // Integer, Boolean, Enum, Set (bits), Color
    double DefaultFloat = 0;
    String DefaultString;
    // False for a property another one stands for (a font's Size beside its Height): read, never
    // written.
    bool Stored = true;
    // Whether this object stores the value at all (a control's Font only while it does not take
    // its parent's); null: it does.
    std::function<bool(const TObject&)> IsStored;

    bool Readable = false; // has a getter
    bool Writable = false; // has a setter

    std::function<long long(const TObject&)> GetOrd; // Integer, Boolean, Enum, Set, Color
    std::function<void(TObject&, long long)> SetOrd;
    std::function<double(const TObject&)> GetFloat;
    std::function<void(TObject&, double)> SetFloat;
    std::function<String(const TObject&)> GetString;
    std::function<void(TObject&, const String&)> SetString;
    std::function<std::vector<String>(const TObject&)> GetStrings;
    std::function<void(TObject&, const std::vector<String>&)> SetStrings;
    std::function<std::vector<std::uint8_t>(const TObject&)> GetBinary;
    std::function<void(TObject&, std::span<const std::uint8_t>)> SetBinary;
    std::function<TPersistent*(const TObject&)> GetObject;
    std::function<TComponent*(const TObject&)> GetComponent;
    // False when the component is not of the property's class.
    std::function<bool(TObject&, TComponent*)> SetComponent;
    std::type_index EventType = typeid(void);
    std::function<bool(const TObject&)> IsEventAssigned;
    // Binds the method to the event, called on `root`; false when the signatures differ.
    std::function<bool(TObject&, const TMethodInfo&, TObject& root)> SetEvent;
};

// A published method of a form: an event handler found by name.
struct TMethodInfo {
    String Name;
    std::type_index EventType = typeid(void); // the std::function type it can be bound to
    // A handler of EventType calling the method on `instance`, in a std::any.
    std::function<std::any(TObject& instance)> Bind;
};

// A published field of a form: a pointer member the reader sets to the component of that name.
struct TFieldInfo {
    String Name;
    // The field's class, when it publishes one: the reader finds the classes of a form's fields
    // without their being registered, as the original does.
    const TClassInfo& (*FieldClass)() = nullptr;
    std::function<bool(TObject& instance, TComponent* value)> Set; // false: wrong class
    std::function<TComponent*(const TObject& instance)> Get;
};

struct TClassInfo {
    String Name;
    const TClassInfo* Parent = nullptr;
    TComponent* (*Create)(TComponent* owner) = nullptr; // null for abstract classes
    std::vector<TPropInfo> Properties;                  // own ones, in declaration order
    std::vector<TMethodInfo> Methods;
    std::vector<TFieldInfo> Fields;

    // Searches this class, then its bases; names without regard to case.
    const TPropInfo* FindProperty(std::string_view name) const;
    const TMethodInfo* FindMethod(std::string_view name) const;
    const TFieldInfo* FindField(std::string_view name) const;
    // The class of a published field of this class or a base, by class name.
    const TClassInfo* FindFieldClass(std::string_view className) const;
    // Base class properties first, each class in declaration order.
    std::vector<const TPropInfo*> AllProperties() const;
    bool InheritsFrom(const TClassInfo& base) const;
    bool InheritsFrom(std::string_view baseName) const;
};

// The identifiers clBlack .. clBtnHighlight of the colours, and crDefault .. crVSplit of
// the cursors (for `.Int("Cursor", ...).Idents(CursorIdents())`).
std::span<const TIdentEntry> ColorIdents();
std::span<const TIdentEntry> CursorIdents();
const TIdentEntry* FindIdent(std::span<const TIdentEntry> idents, std::string_view name);

// Classes the form reader can create by name. Registration is explicit (static registration
// would be dropped with unreferenced object files of a static library). The classes of a
// form's published fields need none. Registering the same class again is harmless; another
// class of the same name raises EInvalidOperation.
void RegisterClass(const TClassInfo& info);
void RegisterClasses(std::initializer_list<const TClassInfo*> infos);
void UnRegisterClass(const TClassInfo& info);
// Null when no class of that name (without regard to case) is registered.
const TClassInfo* FindClass(std::string_view name);
// In registration order; TComponent is always there.
std::vector<const TClassInfo*> RegisteredClasses();

namespace detail {

template <class M> struct MemberFn;
template <class R, class B, class... A> struct MemberFn<R (B::*)(A...)> {
    using Signature = R(A...);
    using FirstArg = std::tuple_element_t<0, std::tuple<A..., void>>;
};
template <class R, class B, class... A>
struct MemberFn<R (B::*)(A...) noexcept> : MemberFn<R (B::*)(A...)> {};
template <class R, class B, class... A>
struct MemberFn<R (B::*)(A...) const> : MemberFn<R (B::*)(A...)> {};
template <class R, class B, class... A>
struct MemberFn<R (B::*)(A...) const noexcept> : MemberFn<R (B::*)(A...)> {};

// The value type of a property: the setter's parameter, else what the getter returns.
template <class C, class G, class S> auto PropValueType() {
    if constexpr (std::is_member_function_pointer_v<S>)
        return std::type_identity<std::remove_cvref_t<typename MemberFn<S>::FirstArg>>{};
    else if constexpr (!std::is_null_pointer_v<G>)
        return std::type_identity<std::remove_cvref_t<std::invoke_result_t<G, const C&>>>{};
    else
        return std::type_identity<void>{};
}
template <class C, class G, class S>
using PropValue = typename decltype(PropValueType<C, G, S>())::type;

template <class T> constexpr long long RangeMin() {
    if constexpr (std::is_enum_v<T>)
        return RangeMin<std::underlying_type_t<T>>();
    else
        return static_cast<long long>(std::numeric_limits<T>::min());
}
template <class T> constexpr long long RangeMax() {
    if constexpr (std::is_enum_v<T>)
        return RangeMax<std::underlying_type_t<T>>();
    else if constexpr (std::numeric_limits<T>::max() > std::numeric_limits<long long>::max())
        return std::numeric_limits<long long>::max();
    else
        return static_cast<long long>(std::numeric_limits<T>::max());
}

} // namespace detail

// Builds the table of class C, derived from Base (whose table becomes the parent; a Base
// without StaticClassInfo, such as TPersistent, gives none). A component class that can be
// constructed from its owner gets a factory unless Abstract() is called.
template <class C, class Base = void> class ClassBuilder {
public:
    explicit ClassBuilder(std::string_view name) {
        static_assert(std::is_void_v<Base> || std::is_base_of_v<Base, C>, "Base must be a base");
        FInfo.Name = qx::String(name);
        if constexpr (requires { Base::StaticClassInfo(); })
            FInfo.Parent = &Base::StaticClassInfo();
        if constexpr (std::is_base_of_v<TComponent, C> && !std::is_abstract_v<C> &&
                      std::is_constructible_v<C, TComponent*>)
            FInfo.Create = [](TComponent* owner) -> TComponent* { return new C(owner); };
    }

    // Getters and setters are member function pointers (or callables taking C); nullptr stands
    // for a missing getter.
    template <class G, class S, class... D>
    ClassBuilder& Int(std::string_view name, G get, S set, D... def) {
        using T = detail::PropValue<C, G, S>;
        static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>, "Int needs an integer");
        TPropInfo& p = AddOrdinal<T>(name, TPropKind::Integer, get, set);
        SetOrdDefault(p, def...);
        return *this;
    }

    template <class G, class S, class... D>
    ClassBuilder& Bool(std::string_view name, G get, S set, D... def) {
        static_assert(std::is_same_v<detail::PropValue<C, G, S>, bool>, "Bool needs a bool");
        TPropInfo& p = AddOrdinal<bool>(name, TPropKind::Boolean, get, set);
        p.MinValue = 0;
        p.MaxValue = 1;
        SetOrdDefault(p, def...);
        return *this;
    }

    template <class G, class S, class... D>
    ClassBuilder& Color(std::string_view name, G get, S set, D... def) {
        using T = detail::PropValue<C, G, S>;
        static_assert(std::is_integral_v<T>, "Color needs an integer colour type");
        TPropInfo& p = AddOrdinal<T>(name, TPropKind::Color, get, set);
        p.Idents = ColorIdents();
        SetOrdDefault(p, def...);
        return *this;
    }

    // The n-th name stands for ordinal n of the enumeration.
    template <class G, class S, class... D>
    ClassBuilder& Enum(std::string_view name, G get, S set, TNames names, D... def) {
        using T = detail::PropValue<C, G, S>;
        static_assert(std::is_enum_v<T> || std::is_integral_v<T>, "Enum needs an enumeration");
        TPropInfo& p = AddOrdinal<T>(name, TPropKind::Enum, get, set);
        p.Names = std::move(names).Take();
        p.MinValue = 0;
        p.MaxValue = static_cast<long long>(p.Names.size()) - 1;
        SetOrdDefault(p, def...);
        return *this;
    }

    // A bit set: the n-th name is bit n (1 << n) of the value.
    template <class G, class S, class... D>
    ClassBuilder& Set(std::string_view name, G get, S set, TNames names, D... def) {
        using T = detail::PropValue<C, G, S>;
        static_assert(std::is_enum_v<T> || std::is_integral_v<T>, "Set needs a bit set");
        TPropInfo& p = AddOrdinal<T>(name, TPropKind::Set, get, set);
        p.Names = std::move(names).Take();
        p.MinValue = 0;
        p.MaxValue = p.Names.size() >= 63 ? std::numeric_limits<long long>::max()
                                          : (1LL << p.Names.size()) - 1;
        SetOrdDefault(p, def...);
        return *this;
    }

    template <class G, class S, class... D>
    ClassBuilder& Float(std::string_view name, G get, S set, D... def) {
        TPropInfo& p = Add(name, TPropKind::Float);
        using T = detail::PropValue<C, G, S>;
        static_assert(std::is_floating_point_v<T>, "Float needs a floating-point value");
        if constexpr (!std::is_null_pointer_v<G>) {
            p.Readable = true;
            p.GetFloat = [get](const TObject& o) {
                return static_cast<double>(std::invoke(get, static_cast<const C&>(o)));
            };
        }
        if constexpr (!std::is_null_pointer_v<S>) {
            p.Writable = true;
            p.SetFloat = [set](TObject& o, double v) {
                std::invoke(set, static_cast<C&>(o), static_cast<T>(v));
            };
        }
        if constexpr (sizeof...(D) == 1) {
            p.HasDefault = true;
            ((p.DefaultFloat = static_cast<double>(def)), ...);
        }
        return *this;
    }

    template <class G, class S, class... D>
    ClassBuilder& String(std::string_view name, G get, S set, D... def) {
        TPropInfo& p = Add(name, TPropKind::String);
        if constexpr (!std::is_null_pointer_v<G>) {
            p.Readable = true;
            p.GetString = [get](const TObject& o) -> qx::String {
                return std::invoke(get, static_cast<const C&>(o));
            };
        }
        if constexpr (!std::is_null_pointer_v<S>) {
            p.Writable = true;
            p.SetString = [set](TObject& o, const qx::String& v) {
                std::invoke(set, static_cast<C&>(o), v);
            };
        }
        if constexpr (sizeof...(D) == 1) {
            p.HasDefault = true;
            p.DefaultString = qx::String(def...);
        }
        return *this;
    }

    // The lines of a text list: the getter gives something a std::vector<String> can be built
    // from, the setter takes const std::vector<String>&.
    template <class G, class S> ClassBuilder& Strings(std::string_view name, G get, S set) {
        TPropInfo& p = Add(name, TPropKind::Strings);
        if constexpr (!std::is_null_pointer_v<G>) {
            p.Readable = true;
            p.GetStrings = [get](const TObject& o) -> std::vector<qx::String> {
                return std::invoke(get, static_cast<const C&>(o));
            };
        }
        if constexpr (!std::is_null_pointer_v<S>) {
            p.Writable = true;
            p.SetStrings = [set](TObject& o, const std::vector<qx::String>& v) {
                std::invoke(set, static_cast<C&>(o), v);
            };
        }
        return *this;
    }

    // Binary data: the setter takes std::span<const std::uint8_t>, the getter gives bytes.
    template <class G, class S> ClassBuilder& Binary(std::string_view name, G get, S set) {
        TPropInfo& p = Add(name, TPropKind::Binary);
        if constexpr (!std::is_null_pointer_v<G>) {
            p.Readable = true;
            p.GetBinary = [get](const TObject& o) -> std::vector<std::uint8_t> {
                return std::invoke(get, static_cast<const C&>(o));
            };
        }
        if constexpr (!std::is_null_pointer_v<S>) {
            p.Writable = true;
            p.SetBinary = [set](TObject& o, std::span<const std::uint8_t> v) {
                std::invoke(set, static_cast<C&>(o), v);
            };
        }
        return *this;
    }

    // A sub-object the class owns (Font, Picture, Lines): the getter returns a pointer to it;
    // the stream sets its properties through the sub-object's own class info.
    template <class G> ClassBuilder& Object(std::string_view name, G get) {
        using P = std::invoke_result_t<G, const C&>;
        static_assert(std::is_convertible_v<P, TPersistent*>, "Object needs a TPersistent*");
        TPropInfo& p = Add(name, TPropKind::Object);
        p.Readable = true;
        p.GetObject = [get](const TObject& o) -> TPersistent* {
            return std::invoke(get, static_cast<const C&>(o));
        };
        return *this;
    }

    // A reference to another component of the form. T, the class it must have, comes from the
    // setter's parameter (T*) unless given.
    template <class T = void, class G, class S>
    ClassBuilder& Component(std::string_view name, G get, S set) {
        using V = std::conditional_t<std::is_void_v<T>,
                                     std::remove_pointer_t<detail::PropValue<C, G, S>>, T>;
        static_assert(std::is_base_of_v<TComponent, V>, "Component needs a component class");
        TPropInfo& p = Add(name, TPropKind::Component);
        if constexpr (!std::is_null_pointer_v<G>) {
            p.Readable = true;
            p.GetComponent = [get](const TObject& o) -> TComponent* {
                return std::invoke(get, static_cast<const C&>(o));
            };
        }
        if constexpr (!std::is_null_pointer_v<S>) {
            p.Writable = true;
            p.SetComponent = [set](TObject& o, TComponent* c) {
                V* v = nullptr;
                if (c) {
                    v = dynamic_cast<V*>(c);
                    if (!v) return false;
                }
                std::invoke(set, static_cast<C&>(o), v);
                return true;
            };
        }
        return *this;
    }

    // An event: a std::function data member (TNotifyEvent OnClick).
    template <class E, class B> ClassBuilder& Event(std::string_view name, E B::*member) {
        static_assert(std::is_base_of_v<B, C>, "the event must be a member of the class");
        static_assert(!std::is_function_v<E>, "Event needs a std::function member");
        TPropInfo& p = Add(name, TPropKind::Event);
        p.Readable = true;
        p.Writable = true;
        p.EventType = typeid(E);
        p.IsEventAssigned = [member](const TObject& o) {
            return static_cast<bool>(static_cast<const C&>(o).*member);
        };
        p.SetEvent = [member](TObject& o, const TMethodInfo& m, TObject& root) {
            if (m.EventType != std::type_index(typeid(E))) return false;
            static_cast<C&>(o).*member = std::any_cast<E>(m.Bind(root));
            return true;
        };
        return *this;
    }

    // An event behind accessors, for a class that reacts to its assignment (a timer restarts):
    // the getter returns the handler (or nullptr for none), the setter takes it.
    template <class G, class S> ClassBuilder& Event(std::string_view name, G get, S set) {
        using E = detail::PropValue<C, G, S>;
        static_assert(!std::is_null_pointer_v<S>, "Event needs a setter");
        TPropInfo& p = Add(name, TPropKind::Event);
        p.Writable = true;
        p.EventType = typeid(E);
        if constexpr (!std::is_null_pointer_v<G>) {
            p.Readable = true;
            p.IsEventAssigned = [get](const TObject& o) {
                return static_cast<bool>(std::invoke(get, static_cast<const C&>(o)));
            };
        }
        p.SetEvent = [set](TObject& o, const TMethodInfo& m, TObject& root) {
            if (m.EventType != std::type_index(typeid(E))) return false;
            std::invoke(set, static_cast<C&>(o), std::any_cast<E>(m.Bind(root)));
            return true;
        };
        return *this;
    }

    // A published method (an event handler of a form). The event type it fits is the
    // std::function of its signature unless given (Method<TNotifyEvent>(...)).
    template <class E = void, class M> ClassBuilder& Method(std::string_view name, M method) {
        static_assert(std::is_member_function_pointer_v<M>, "Method needs a member function");
        using Ev = std::conditional_t<std::is_void_v<E>,
                                      std::function<typename detail::MemberFn<M>::Signature>, E>;
        TMethodInfo m;
        m.Name = qx::String(name);
        m.EventType = typeid(Ev);
        m.Bind = [method](TObject& instance) -> std::any {
            C* self = &static_cast<C&>(instance);
            return Ev([self, method](auto&&... args) {
                return std::invoke(method, self, std::forward<decltype(args)>(args)...);
            });
        };
        FInfo.Methods.push_back(std::move(m));
        return *this;
    }

    // A published field of a form (TBitBtn* btnQxAnim): set to the component of that name.
    template <class T, class B> ClassBuilder& Field(std::string_view name, T* B::*member) {
        static_assert(std::is_base_of_v<TComponent, T>, "Field needs a component pointer");
        static_assert(std::is_base_of_v<B, C>, "the field must be a member of the class");
        TFieldInfo f;
        f.Name = qx::String(name);
        if constexpr (requires { T::StaticClassInfo(); }) f.FieldClass = &T::StaticClassInfo;
        f.Set = [member](TObject& instance, TComponent* value) {
            T* v = nullptr;
            if (value) {
                v = dynamic_cast<T*>(value);
                if (!v) return false;
            }
            static_cast<C&>(instance).*member = v;
            return true;
        };
        f.Get = [member](const TObject& instance) -> TComponent* {
            return static_cast<const C&>(instance).*member;
        };
        FInfo.Fields.push_back(std::move(f));
        return *this;
    }

    // Identifiers accepted for the values of the last Integer property.
    ClassBuilder& Idents(std::span<const TIdentEntry> idents) {
        QX_ASSERT(!FInfo.Properties.empty() && FInfo.Properties.back().Kind == TPropKind::Integer);
        FInfo.Properties.back().Idents = idents;
        return *this;
    }

    // The last property is never written (TPropInfo::Stored).
    ClassBuilder& NotStored() {
        QX_ASSERT(!FInfo.Properties.empty());
        FInfo.Properties.back().Stored = false;
        return *this;
    }

    // The last property is written only while `stored(object)` holds (a control's Font while
    // ParentFont is False, a button's Caption while its Kind is bkCustom).
    template <class F> ClassBuilder& StoredWhen(F stored) {
        QX_ASSERT(!FInfo.Properties.empty());
        FInfo.Properties.back().IsStored = [stored](const TObject& o) {
            return static_cast<bool>(std::invoke(stored, static_cast<const C&>(o)));
        };
        return *this;
    }

    // No factory: the class cannot be created by name.
    ClassBuilder& Abstract() {
        FInfo.Create = nullptr;
        return *this;
    }

    TClassInfo Build() { return std::move(FInfo); }

private:
    TPropInfo& Add(std::string_view name, TPropKind kind) {
        // A name published twice along the chain is a mistake in a table.
        QX_ASSERT(!FInfo.FindProperty(name));
        TPropInfo& p = FInfo.Properties.emplace_back();
        p.Name = qx::String(name);
        p.Kind = kind;
        return p;
    }

    template <class T, class G, class S>
    TPropInfo& AddOrdinal(std::string_view name, TPropKind kind, G get, S set) {
        TPropInfo& p = Add(name, kind);
        p.MinValue = detail::RangeMin<T>();
        p.MaxValue = detail::RangeMax<T>();
        if constexpr (!std::is_null_pointer_v<G>) {
            p.Readable = true;
            p.GetOrd = [get](const TObject& o) {
                return static_cast<long long>(std::invoke(get, static_cast<const C&>(o)));
            };
        }
        if constexpr (!std::is_null_pointer_v<S>) {
            p.Writable = true;
            p.SetOrd = [set](TObject& o, long long v) {
                std::invoke(set, static_cast<C&>(o), static_cast<T>(v));
            };
        }
        return p;
    }

    template <class... D> static void SetOrdDefault(TPropInfo& p, D... def) {
        static_assert(sizeof...(D) <= 1, "one default at most");
        if constexpr (sizeof...(D) == 1) {
            p.HasDefault = true;
            ((p.DefaultOrd = static_cast<long long>(def)), ...);
        }
    }

    TClassInfo FInfo;
};

} // namespace qx

// In the body of every class with a table of its own: the table and the virtual that gives it.
#ifndef QX_DECLARE_CLASSINFO
#define QX_DECLARE_CLASSINFO                                                                       \
    static const ::qx::TClassInfo& StaticClassInfo();                                              \
    const ::qx::TClassInfo* ClassInfo() const override {                                           \
        return &StaticClassInfo();                                                                 \
    }
#endif
