/*
 * Keeps the process-wide registry of type descriptions and implements the run-time side of
 * TypeInfo and Member. A description is created by TypeBuilder::New, filled by a Describer and
 * completed by Finish, which resolves member types, merges in the base and enters the fixed name.
 * Names, generic arguments and element types are worked out later, on first use, and then cached.
 * Container calls go through a table of function pointers, and a call the type has no entry for
 * throws NotSupported. One recursive mutex guards the registry and the cached names and arguments.
 */
#include "engine/meta/TypeInfo.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/meta/TypeOf.h"

namespace eng::meta {

namespace {

// The mutex is recursive because work done under it comes back for it: FindType holds it while
// FullName locks it again in EnsureNames. The vector owns the descriptions through unique_ptr, so
// their addresses survive its growth and the maps can hold plain pointers.
struct Registry {
  std::recursive_mutex mutex;
  std::vector<std::unique_ptr<TypeInfo>> all;
  std::unordered_map<std::type_index, const TypeInfo*> byCpp;
  std::unordered_map<std::string, const TypeInfo*> byName;
  std::unordered_map<std::string, std::unique_ptr<GenericDefinition>> generics;
};

// Never destroyed: descriptions may be used by other statics' destructors.
Registry& R() {
  static Registry* r = new Registry();
  return *r;
}

std::string Replace(std::string s, char from, char to) {
  std::replace(s.begin(), s.end(), from, to);
  return s;
}

// "List`1" -> "List"
std::string WithoutArity(const std::string& s) {
  const size_t tick = s.rfind('`');
  return tick == std::string::npos ? s : s.substr(0, tick);
}

// The namespace ends at the last dot before the first '+', and the name starts after the last '+'.
// "Vexa.VexaEventParam+ParamTypeEnum" gives "Vexa" and "ParamTypeEnum"; a name with neither dot
// nor '+' gives an empty namespace and itself.
void SplitFullName(const std::string& full, std::string& name, std::string& ns) {
  const size_t plus = full.rfind('+');
  const size_t outerEnd = full.find('+');
  const std::string outer = full.substr(0, outerEnd);
  const size_t dot = outer.rfind('.');
  ns = dot == std::string::npos ? std::string() : outer.substr(0, dot);
  if (plus != std::string::npos)
    name = full.substr(plus + 1);
  else
    name = dot == std::string::npos ? full : full.substr(dot + 1);
}

}  // namespace

// Repeated calls with one name return the same object, and the unique_ptr keeps that reference
// valid when the map rehashes.
const GenericDefinition& Generic(std::string_view fullName) {
  Registry& r = R();
  std::lock_guard<std::recursive_mutex> lock(r.mutex);
  auto& slot = r.generics[std::string(fullName)];
  if (!slot) {
    slot = std::make_unique<GenericDefinition>();
    slot->fullName = fullName;
    std::string ns;
    SplitFullName(slot->fullName, slot->name, ns);
    const size_t tick = slot->fullName.rfind('`');
    // The arity is the number after the last backtick: 1 for "Vexa.BufferedList`1", and 0 when
    // there is none.
    slot->arity = tick == std::string::npos ? 0 : std::atoi(slot->fullName.c_str() + tick + 1);
  }
  return *slot;
}

const TypeInfo* FindType(std::string_view fullName) {
  Registry& r = R();
  std::lock_guard<std::recursive_mutex> lock(r.mutex);
  const std::string key(fullName);
  if (auto it = r.byName.find(key); it != r.byName.end()) return it->second;
  // Container names are made on demand: look through the built types.
  for (size_t i = 0; i < r.all.size(); ++i) {
    const TypeInfo* t = r.all[i].get();
    if (t->FullName() == key) {
      r.byName.emplace(key, t);
      return t;
    }
  }
  return nullptr;
}

// Finds only descriptions created as primary. A std::vector described as an array shares its C++
// type with the list, and one key can lead to only one of them.
const TypeInfo* FindType(const std::type_info& type) {
  Registry& r = R();
  std::lock_guard<std::recursive_mutex> lock(r.mutex);
  auto it = r.byCpp.find(std::type_index(type));
  return it == r.byCpp.end() ? nullptr : it->second;
}

namespace detail {

void ReportUndescribed(const std::type_info& runtime, const TypeInfo& declared) {
  int status = 0;
  // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter. If demangling
  // fails, the raw name is logged instead.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(runtime.name(), nullptr, nullptr, &status), std::free);
  const std::string name = status == 0 && demangled ? demangled.get() : runtime.name();
  Log::Error("The run-time type " + name + " of a " + declared.FullName() +
             " is not a registered described type; it is treated as a " + declared.FullName() + ".");
}

std::recursive_mutex& RegistryMutex() { return R().mutex; }

// Takes no lock itself, so the caller must hold RegistryMutex(). The byCpp entry exists before
// Finish has run, so until then a lookup can return a type whose member list is still empty.
TypeInfo& TypeBuilder::New(const std::type_info& type, bool primary) {
  Registry& r = R();
  r.all.push_back(std::unique_ptr<TypeInfo>(new TypeInfo()));
  TypeInfo& t = *r.all.back();
  if (primary) r.byCpp[std::type_index(type)] = &t;
  return t;
}

// Removes the type from both maps so that lookups through them no longer lead to it. The maps are
// keyed by type and name, not by description, so each is scanned for entries pointing at t.
void TypeBuilder::Forget(TypeInfo& t) noexcept {
  Registry& r = R();
  for (auto it = r.byCpp.begin(); it != r.byCpp.end();) {
    if (it->second == &t)
      it = r.byCpp.erase(it);
    else
      ++it;
  }
  for (auto it = r.byName.begin(); it != r.byName.end();) {
    if (it->second == &t)
      it = r.byName.erase(it);
    else
      ++it;
  }
  // The object itself stays allocated: other descriptions may already point at it.
}

void TypeBuilder::Finish(TypeInfo& t) {
  if (t.kind_ == Kind::Record && t.nameMode_ == TypeInfo::NameMode::Fixed && t.givenFullName_.empty())
    throw ArgumentError("DescribeType: the type has no Name");
  // Own members first, then the visible members of the base chain.
  std::unordered_set<std::string_view> names;
  t.members_.clear();
  t.members_.reserve(t.ownMembers_.size());
  for (Member& m : t.ownMembers_) {
    // Member types are resolved here and not in the describer call, so building one record can set
    // off the building of the types it uses.
    m.type_ = &m.typeFn_();
    m.declaring_ = &t;
    // The set holds views into ownMembers_ and the base's members_, neither of which changes
    // during this function. Views into the local copy m below would dangle after each round.
    if (!names.insert(m.name_).second) throw DuplicateKey(m.name_);
    t.members_.push_back(m);
  }
  t.attributes_ = t.ownAttributes_;
  if (t.baseFn_ != nullptr) {
    t.base_ = &t.baseFn_();
    // The base's list already includes what it inherited, so one level covers the whole chain.
    // Private members are skipped before the name check, so a derived type may reuse their names.
    for (const Member& b : t.base_->members_) {
      if (b.IsPrivate()) continue;
      if (!names.insert(b.name_).second) throw DuplicateKey(b.name_);
      Member m = b;
      m.flags_ = m.flags_ | MemberFlags::Inherited;
      // Offsets become relative to the derived object: a field at 8 in a base that lies at 16 ends
      // up at 24. A property starts from 0 and gets 16, which is how its getter later receives the
      // base subobject. Static members have an absolute address and need no shift.
      if (!m.IsStatic()) m.offset_ += t.baseOffset_;
      t.members_.push_back(std::move(m));
    }
    t.attributes_.insert(t.attributes_.end(), t.base_->attributes_.begin(), t.base_->attributes_.end());
  }
  // ImplicitFrom could only store a placeholder kind; the real source type and its kind are filled
  // in now, and FindConversionFrom depends on them.
  for (size_t i = 0; i < t.conversions_.size(); ++i) {
    t.conversions_[i].fromType = &t.conversionFns_[i]();
    t.conversions_[i].from = t.conversions_[i].fromType->kind();
  }
  if (t.kind_ == Kind::Enum) {
    if (t.givenFullName_.empty()) throw ArgumentError("ENG_ENUM: the enum has no name");
    // Values are ordered as unsigned, so -1 sorts after every non-negative value. The sort is
    // stable: among names sharing one value the first listed stays first, and that is the one
    // FindEnumValue returns.
    std::stable_sort(t.enumEntries_.begin(), t.enumEntries_.end(),
                     [](const EnumEntry& a, const EnumEntry& b) {
                       return static_cast<uint64_t>(a.value) < static_cast<uint64_t>(b.value);
                     });
  }
  // Generic, array and nullable names are not entered here, as they are composed later from other
  // types; FindType reaches them through its scan.
  if (t.nameMode_ == TypeInfo::NameMode::Fixed && !t.givenFullName_.empty()) {
    Registry& r = R();
    r.byName.emplace(t.givenFullName_, &t);  // the first type of a name keeps it
  }
}

// Covers only the primitive kinds. Others, String and DateTime included, give an empty text, not
// an error.
const char* ScalarFullName(Kind k) {
  switch (k) {
    case Kind::Bool:
      return "System.Boolean";
    case Kind::Char:
      return "System.Char";
    case Kind::Byte:
      return "System.Byte";
    case Kind::SByte:
      return "System.SByte";
    case Kind::Int16:
      return "System.Int16";
    case Kind::UInt16:
      return "System.UInt16";
    case Kind::Int32:
      return "System.Int32";
    case Kind::UInt32:
      return "System.UInt32";
    case Kind::Int64:
      return "System.Int64";
    case Kind::UInt64:
      return "System.UInt64";
    case Kind::Single:
      return "System.Single";
    case Kind::Double:
      return "System.Double";
    default:
      return "";
  }
}

// Appends to out without clearing it. Parts that are empty after trimming are dropped, so a
// trailing comma adds no name. For "Utc, Local" the first part ends at 3; the second finds no
// comma, ends at the size 10 and sets start to 11, which stops the loop.
void SplitEnumNames(std::string_view names, std::vector<std::string>& out) {
  size_t start = 0;
  while (start <= names.size()) {
    size_t comma = names.find(',', start);
    if (comma == std::string_view::npos) comma = names.size();
    std::string_view part = names.substr(start, comma - start);
    while (!part.empty() && (part.front() == ' ' || part.front() == '\n' || part.front() == '\t'))
      part.remove_prefix(1);
    while (!part.empty() && (part.back() == ' ' || part.back() == '\n' || part.back() == '\t'))
      part.remove_suffix(1);
    if (!part.empty()) out.emplace_back(part);
    start = comma + 1;
  }
}

ObjectRef BoxDynamic(void* box) { return static_cast<Box*>(box)->Ref(); }

// The operations through which a Box acts as a holder of zero or one value. Reset assigns an empty
// Box, and dynamic lets TypeInfo::Dynamic see the content instead of the Box itself.
const ContainerOps kBoxOps = [] {
  ContainerOps o;
  o.hasValue = [](const void* p) { return static_cast<const Box*>(p)->HasValue(); };
  o.valueOf = [](void* p) { return static_cast<Box*>(p)->Data(); };
  o.reset = [](void* p) { *static_cast<Box*>(p) = Box(); };
  o.dynamic = &BoxDynamic;
  return o;
}();

}  // namespace detail

// ---- TypeInfo --------------------------------------------------------------------------------

void TypeInfo::EnsureNames() const {
  // Double-checked: the acquire load pairs with the release store at the end, so a thread that
  // sees the flag also sees the complete names_. The second test, under the lock, catches a thread
  // that finished while this one waited.
  if (namesReady_.load(std::memory_order_acquire)) return;
  std::lock_guard<std::recursive_mutex> lock(R().mutex);
  if (namesReady_.load(std::memory_order_relaxed)) return;
  Names n;
  NameMode mode = nameMode_;
  // An optional of a value type is named as a generic, such as
  // "System.Nullable`1[[Engine.Vector3]]". An optional of a reference type takes over its
  // element's names unchanged.
  if (mode == NameMode::NullableOf)
    mode = ElementType()->IsValueType() ? NameMode::Generic : NameMode::SameAsElement;
  switch (mode) {
    case NameMode::Fixed:
      n.fullName = givenFullName_;
      SplitFullName(n.fullName, n.name, n.ns);
      n.displayFullName = Replace(n.fullName, '+', '.');
      // A nested type displays with its full path, "Vexa.VexaEventParam.ParamTypeEnum", even in
      // the short form, while Name() stays "ParamTypeEnum".
      n.displayName = n.fullName.find('+') != std::string::npos ? n.displayFullName : n.name;
      break;
    case NameMode::Generic: {
      const GenericDefinition& def =
          nameMode_ == NameMode::NullableOf ? Generic("System.Nullable`1") : *genericDef_;
      std::vector<const TypeInfo*> args;
      if (nameMode_ == NameMode::NullableOf)
        args.push_back(ElementType());
      else
        args.assign(GenericArguments().begin(), GenericArguments().end());
      // Each argument has its own brackets inside an outer pair. "Vexa.BufferedList`1" over
      // Engine.Vector3 gives the full name "Vexa.BufferedList`1[[Engine.Vector3]]", the display
      // name "BufferedList<Vector3>" and the full display name
      // "Vexa.BufferedList<Engine.Vector3>".
      n.fullName = def.fullName + "[";
      n.displayName = WithoutArity(Replace(def.name, '+', '.')) + "<";
      n.displayFullName = WithoutArity(Replace(def.fullName, '+', '.')) + "<";
      for (size_t i = 0; i < args.size(); ++i) {
        if (i > 0) {
          n.fullName += ",";
          n.displayName += ", ";
          n.displayFullName += ", ";
        }
        n.fullName += "[" + args[i]->FullName() + "]";
        n.displayName += args[i]->DisplayName();
        n.displayFullName += args[i]->DisplayFullName();
      }
      n.fullName += "]";
      n.displayName += ">";
      n.displayFullName += ">";
      std::string ignored;
      // Name and namespace come from the definition alone: Name() keeps the arity,
      // "BufferedList`1", and leaves out the arguments.
      SplitFullName(def.fullName, n.name, n.ns);
      break;
    }
    case NameMode::ArrayOf: {
      const TypeInfo* e = ElementType();
      n.fullName = e->FullName() + "[]";
      n.name = e->Name() + "[]";
      n.ns = e->Namespace();
      n.displayName = e->DisplayName() + "[]";
      n.displayFullName = e->DisplayFullName() + "[]";
      break;
    }
    case NameMode::SameAsElement:
    case NameMode::NullableOf: {
      const TypeInfo* e = ElementType();
      n.fullName = e->FullName();
      n.name = e->Name();
      n.ns = e->Namespace();
      n.displayName = e->DisplayName();
      n.displayFullName = e->DisplayFullName();
      break;
    }
  }
  // The names must be in place before the flag is set, because readers on the fast path take no
  // lock.
  names_ = std::move(n);
  namesReady_.store(true, std::memory_order_release);
}

const std::string& TypeInfo::FullName() const {
  EnsureNames();
  return names_.fullName;
}
const std::string& TypeInfo::Name() const {
  EnsureNames();
  return names_.name;
}
const std::string& TypeInfo::Namespace() const {
  EnsureNames();
  return names_.ns;
}
const std::string& TypeInfo::DisplayName() const {
  EnsureNames();
  return names_.displayName;
}
const std::string& TypeInfo::DisplayFullName() const {
  EnsureNames();
  return names_.displayFullName;
}

// A nullable answers for its element, so an optional of a reference type is not a value type.
// EnsureNames chooses the naming form by this.
bool TypeInfo::IsValueType() const {
  if (kind_ == Kind::Nullable) return ElementType()->IsValueType();
  return valueType_;
}

std::span<const TypeInfo* const> TypeInfo::GenericArguments() const {
  if (!genericArgsReady_.load(std::memory_order_acquire)) {
    std::lock_guard<std::recursive_mutex> lock(R().mutex);
    if (!genericArgsReady_.load(std::memory_order_relaxed)) {
      // Collected in a local and moved in when complete, so a thread that passes the ready test
      // does not meet a half-filled list.
      std::vector<const TypeInfo*> args;
      for (auto fn : genericArgFns_) args.push_back(&fn());
      genericArgs_ = std::move(args);
      genericArgsReady_.store(true, std::memory_order_release);
    }
  }
  return genericArgs_;
}

// Does not return. The callers rely on that and use the function pointer right after their check.
void TypeInfo::Unsupported(const char* what) const {
  throw NotSupported(std::string(what) + " is not supported by " + FullName());
}

void TypeInfo::Construct(void* at) const {
  if (construct_ == nullptr) Unsupported("Construct");
  construct_(at);
}
void TypeInfo::CopyAssign(void* dst, const void* src) const {
  if (copyAssign_ == nullptr) Unsupported("Copy");
  copyAssign_(dst, src);
}
void TypeInfo::CopyConstruct(void* at, const void* src) const {
  if (copyConstruct_ == nullptr) Unsupported("Copy");
  copyConstruct_(at, src);
}

// A type counts as a subclass of itself. Types are compared by address, along the base chain set
// by Finish, so a C++ base that was not described with Base is not seen.
bool TypeInfo::IsSameOrSubclassOf(const TypeInfo& t) const noexcept {
  for (const TypeInfo* p = this; p != nullptr; p = p->base_)
    if (p == &t) return true;
  return false;
}

// Searches own and visible inherited members; private members of a base are absent. Finish rejects
// duplicates, so there is at most one match.
const Member* TypeInfo::FindMember(std::string_view name) const noexcept {
  for (const Member& m : members_)
    if (m.Name() == name) return &m;
  return nullptr;
}

// Matches by kind alone: with conversions from two different enums, both are Kind::Enum and the
// first described is returned.
const Conversion* TypeInfo::FindConversionFrom(Kind from) const noexcept {
  for (const Conversion& c : conversions_)
    if (c.from == from) return &c;
  return nullptr;
}

// Takes no lock here. Two threads may both call fn, which does no harm as long as it returns the
// same description each time. A type without such a part has a null fn and gets nullptr.
const TypeInfo* TypeInfo::Resolve(std::atomic<const TypeInfo*>& slot, const TypeInfo& (*fn)()) const {
  const TypeInfo* t = slot.load(std::memory_order_acquire);
  if (t == nullptr && fn != nullptr) {
    t = &fn();
    slot.store(t, std::memory_order_release);
  }
  return t;
}
const TypeInfo* TypeInfo::ElementType() const { return Resolve(element_, elementFn_); }
const TypeInfo* TypeInfo::KeyType() const { return Resolve(key_, keyFn_); }
const TypeInfo* TypeInfo::ValueType() const { return Resolve(value_, valueFn_); }

// Both tests are needed: a type that is no container may have no table, and a container's table
// may lack single entries. The text is the operation's name for the error message.
#define ENG_META_OP(op, what) \
  if (ops_ == nullptr || ops_->op == nullptr) Unsupported(what)

int32_t TypeInfo::Count(const void* c) const {
  ENG_META_OP(count, "Count");
  return ops_->count(c);
}
void TypeInfo::Clear(void* c) const {
  ENG_META_OP(clear, "Clear");
  ops_->clear(c);
}
void* TypeInfo::ElementAt(void* list, int32_t i) const {
  ENG_META_OP(elementAt, "ElementAt");
  return ops_->elementAt(list, i);
}
const void* TypeInfo::ElementAt(const void* list, int32_t i) const {
  ENG_META_OP(elementAtConst, "ElementAt");
  return ops_->elementAtConst(list, i);
}
void TypeInfo::SetElement(void* list, int32_t i, const void* value) const {
  ENG_META_OP(setElement, "SetElement");
  ops_->setElement(list, i, value);
}
void* TypeInfo::AddDefault(void* list) const {
  // A list that can add but cannot hand out a pointer to a new element returns nullptr without
  // adding anything. The caller must then make an element itself and pass it to Add.
  if (ops_ != nullptr && ops_->addDefault == nullptr && ops_->add != nullptr && IsListOrArray())
    return nullptr;
  ENG_META_OP(addDefault, "AddDefault");
  return ops_->addDefault(list);
}
bool TypeInfo::Add(void* c, const void* element) const {
  ENG_META_OP(add, "Add");
  return ops_->add(c, element);
}
void TypeInfo::Reserve(void* list, int32_t count) const {
  ENG_META_OP(reserve, "Reserve");
  ops_->reserve(list, count);
}
int32_t TypeInfo::SlotCount(const void* c) const {
  ENG_META_OP(slotCount, "SlotCount");
  return ops_->slotCount(c);
}
const void* TypeInfo::SlotKey(const void* c, int32_t slot) const {
  ENG_META_OP(slotKey, "SlotKey");
  return ops_->slotKey(c, slot);
}
void* TypeInfo::SlotValue(void* d, int32_t slot) const {
  ENG_META_OP(slotValue, "SlotValue");
  return ops_->slotValue(d, slot);
}
// There is one slotValue operation and it takes a mutable container; constness is cast away for
// the call and restored on the returned pointer.
const void* TypeInfo::SlotValue(const void* d, int32_t slot) const {
  return SlotValue(const_cast<void*>(d), slot);
}
void TypeInfo::DictionaryAdd(void* d, const void* key, const void* value) const {
  ENG_META_OP(dictAdd, "DictionaryAdd");
  ops_->dictAdd(d, key, value);
}
void* TypeInfo::DictionaryAddDefault(void* d, const void* key) const {
  ENG_META_OP(dictAddDefault, "DictionaryAddDefault");
  return ops_->dictAddDefault(d, key);
}
void* TypeInfo::DictionaryFind(void* d, const void* key) const {
  ENG_META_OP(dictFind, "DictionaryFind");
  return ops_->dictFind(d, key);
}
bool TypeInfo::HasValue(const void* h) const {
  ENG_META_OP(hasValue, "HasValue");
  return ops_->hasValue(h);
}
void* TypeInfo::ValueOf(void* h) const {
  ENG_META_OP(valueOf, "ValueOf");
  return ops_->valueOf(h);
}
void TypeInfo::Reset(void* h) const {
  ENG_META_OP(reset, "Reset");
  ops_->reset(h);
}
void* TypeInfo::Emplace(void* h) const {
  ENG_META_OP(emplace, "Emplace");
  return ops_->emplace(h);
}
#undef ENG_META_OP

// A type's own dynamic operation comes first. Otherwise a nullable leads to its content with the
// declared element type, or to an empty ObjectRef when it holds nothing, and any other value
// stands for itself.
ObjectRef TypeInfo::Dynamic(void* value) const {
  if (ops_ != nullptr && ops_->dynamic != nullptr) return ops_->dynamic(value);
  if (kind_ == Kind::Nullable) {
    void* v = ValueOf(value);
    return v == nullptr ? ObjectRef{} : ObjectRef{v, ElementType()};
  }
  return {value, this};
}

int64_t TypeInfo::GetEnumValue(const void* e) const {
  if (kind_ != Kind::Enum) Unsupported("GetEnumValue");
  // The read must have the enum's exact width, or it would take in neighbouring bytes. Widening
  // follows the sign: a byte 0xFF gives -1 as SByte and 255 as Byte.
  switch (underlying_->kind_) {
    case Kind::SByte:
      return *static_cast<const int8_t*>(e);
    case Kind::Byte:
      return *static_cast<const uint8_t*>(e);
    case Kind::Int16:
      return *static_cast<const int16_t*>(e);
    case Kind::UInt16:
      return *static_cast<const uint16_t*>(e);
    case Kind::Int32:
      return *static_cast<const int32_t*>(e);
    case Kind::UInt32:
      return *static_cast<const uint32_t*>(e);
    default:
      // Serves Int64 and UInt64 alike. Unsigned values above the int64_t maximum come back
      // negative with the same bits, and EnumToString turns them back.
      return *static_cast<const int64_t*>(e);
  }
}

// Narrowing keeps the low bits and checks no range: 300 written to a Byte enum is stored as 44.
void TypeInfo::SetEnumValue(void* e, int64_t v) const {
  if (kind_ != Kind::Enum) Unsupported("SetEnumValue");
  switch (underlying_->kind_) {
    case Kind::SByte:
      *static_cast<int8_t*>(e) = static_cast<int8_t>(v);
      break;
    case Kind::Byte:
      *static_cast<uint8_t*>(e) = static_cast<uint8_t>(v);
      break;
    case Kind::Int16:
      *static_cast<int16_t*>(e) = static_cast<int16_t>(v);
      break;
    case Kind::UInt16:
      *static_cast<uint16_t*>(e) = static_cast<uint16_t>(v);
      break;
    case Kind::Int32:
      *static_cast<int32_t*>(e) = static_cast<int32_t>(v);
      break;
    case Kind::UInt32:
      *static_cast<uint32_t*>(e) = static_cast<uint32_t>(v);
      break;
    default:
      *static_cast<int64_t*>(e) = v;
      break;
  }
}

const EnumEntry* TypeInfo::FindEnumValue(int64_t v) const noexcept {
  for (const EnumEntry& e : enumEntries_)
    if (e.value == v) return &e;
  return nullptr;
}
const EnumEntry* TypeInfo::FindEnumName(std::string_view name) const noexcept {
  for (const EnumEntry& e : enumEntries_)
    if (e.name == name) return &e;
  return nullptr;
}

// A value without a name, such as a combination of flags that was not listed, is printed as a
// number. For a UInt64 enum the bits are read as unsigned, so -1 prints as 18446744073709551615.
std::string TypeInfo::EnumToString(int64_t v) const {
  if (const EnumEntry* e = FindEnumValue(v)) return e->name;
  if (underlying_ != nullptr && underlying_->kind_ == Kind::UInt64)
    return std::to_string(static_cast<uint64_t>(v));
  return std::to_string(v);
}

// ---- Member ------------------------------------------------------------------------------

void Member::GetValue(const void* obj, void* out) const {
  if (IsField()) {
    // This is an assignment and not a construction, so out must already hold a live object of the
    // member's type.
    type_->CopyAssign(out, Address(obj));
    return;
  }
  // The getter was instantiated for the declaring type and casts its pointer to that, so an
  // inherited property needs the offset to reach the right subobject.
  get_(accessor_.get(), IsStatic() ? nullptr : static_cast<const char*>(obj) + offset_, out);
}

void Member::SetValue(void* obj, const void* in) const {
  if (IsField()) {
    // Checked before the address is used: a constant's address was stored with its const cast
    // away, and writing through it would be undefined behaviour.
    if (IsConst()) throw InvalidOperation("Cannot set the constant field " + name_);
    type_->CopyAssign(Address(obj), in);
    return;
  }
  if (set_ == nullptr) throw InvalidOperation("Property " + name_ + " has no setter");
  set_(accessor_.get(), IsStatic() ? nullptr : static_cast<char*>(obj) + offset_, in);
}

}  // namespace eng::meta
