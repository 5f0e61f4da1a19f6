/*
 * Holds a JSON value whose kind can change (scalar, text, array or object), the allocator for
 * values a reader builds, and the writers that turn a tree into JSON text. A type tag tells how
 * the value's word is read, and `items` tells where a body's memory came from, so whatever sets a
 * body has to set both to match. JsonTreeBuilder fills fresh values from thread-local chunks, the
 * mutating methods allocate from the heap, and DropBody tells the two apart when a body goes.
 * Mutators first pass a kind check, which may turn an uninitialised value into a container, and
 * finish with Changed. That call moves a global epoch on, and ToJson uses the epoch to decide
 * whether a container's cached text still holds.
 */
#include "vjson/JsonData.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

#include "engine/core/Exceptions.h"
#include "engine/text/Culture.h"
#include "engine/text/Format.h"
#include "engine/text/NumberText.h"
#include "vjson/JsonWriter.h"
#include "vjson/ShortText.h"

namespace vexa {
namespace {

[[noreturn]] void IndexOutOfRange() {
  throw eng::ArgumentOutOfRange(
      "index", "Index was out of range. Must be non-negative and less than the size of the collection.");
}

// With three entries the valid positions are 0 to 2, or 0 to 3 when allowEnd lets an insertion go
// behind the last one.
template <typename V>
void CheckIndex(int32_t index, const V& container, bool allowEnd = false) {
  // Widened to a signed 64-bit size, so a negative index is compared as negative and not turned
  // into a huge unsigned number.
  const auto size = static_cast<int64_t>(container.size());
  if (index < 0 || index > size || (index == size && !allowEnd)) IndexOutOfRange();
}

}  // namespace

// --- the blocks of read values ---

namespace {

// A reader makes many small values at once: they are cut in order from 64 KiB chunks instead of
// taken one by one from the heap. A chunk counts its live blocks and goes back to the heap when
// the last one is freed, on whichever thread frees it. Every page of a chunk starts with the
// chunk's address, so a block finds its chunk from its own address, and chunks need only page
// alignment: blocks aligned to their own size would leave the heap in pieces, read after read.
constexpr size_t kPage = 4096;
constexpr size_t kChunkBytes = kPage * 16;
// What the cutting thread holds of its current chunk, so that the chunk outlives every block
// freed while more are still cut from it.
constexpr size_t kCutterHold = size_t{1} << 40;

// While a thread still cuts from the chunk, the count is kCutterHold minus the blocks already
// freed; after Retire it is the plain number of live blocks.
struct Chunk {
  std::atomic<size_t> live;
};

// A chunk's first page: its mark (the chunk's address, as on every page), then the count.
struct FirstPage {
  // This is the address of the Chunk member behind the mark, not of the page itself, so FreeBlock
  // can use what it reads without an offset.
  Chunk* mark;
  Chunk chunk;
};
// Pages after the first carry only the mark, so their blocks start 8 bytes in, while those of the
// first page start 16 bytes in. Both starts keep blocks on 8-byte boundaries.
constexpr size_t kPageMark = sizeof(Chunk*);
constexpr size_t kFirstPageHeader = sizeof(FirstPage);
// Larger blocks get a chunk of their own: a block never crosses into another page's mark.
constexpr size_t kLargeBlock = kPage - kFirstPageHeader;

// The caller whose subtraction takes the count to zero frees the chunk: fetch_sub returns the old
// count, which then equals `blocks`. The acquire-release order makes everything other threads did
// to their blocks visible before the memory goes.
void Release(Chunk* chunk, size_t blocks) noexcept {
  if (chunk->live.fetch_sub(blocks, std::memory_order_acq_rel) == blocks) {
    // The Chunk sits behind the mark, so its offset is taken off again to get the address that
    // operator new returned. The alignment passed here has to match the one in NewChunk.
    chunk->~Chunk();
    ::operator delete (reinterpret_cast<char*>(chunk) - offsetof(FirstPage, chunk), std::align_val_t{kPage});
  }
}

// A chunk of `bytes` (its header included) holding `live` blocks.
FirstPage* NewChunk(size_t bytes, size_t live) {
  void* memory = ::operator new (bytes, std::align_val_t{kPage});
  auto* first = static_cast<FirstPage*>(memory);
  new (&first->chunk) Chunk{live};
  first->mark = &first->chunk;
  return first;
}

// The chunk a thread cuts from.
struct Cutter {
  // All four pointers are null until the first cut and again after Retire. `cut` counts the blocks
  // handed out of the current chunk and is settled against the chunk's own count only in Retire.
  Chunk* chunk = nullptr;
  char* next = nullptr;
  char* end = nullptr;   // of the page being cut
  char* last = nullptr;  // the chunk's end
  size_t cut = 0;

  Cutter() = default;
  Cutter(const Cutter&) = delete;
  Cutter& operator=(const Cutter&) = delete;
  ~Cutter() { Retire(); }

  // Swaps the cutter's hold for the number of blocks really cut. With 3 blocks cut and 1 already
  // freed the count is 2^40 - 1; taking off 2^40 - 3 leaves 2, the blocks still alive. If all 3
  // are already freed, the chunk goes at once.
  void Retire() noexcept {
    if (chunk != nullptr) Release(chunk, kCutterHold - cut);
    chunk = nullptr;
    cut = 0;
    next = end = last = nullptr;
  }

  void* Cut(size_t bytes) {
    // Rounds up to a multiple of 8, so 13 bytes become 16 and the next block stays aligned.
    bytes = (bytes + 7) & ~size_t{7};
    // A large block is the only one in its chunk, so the count starts at 1 and `cut` is left
    // alone. It may run over several pages without marks, because FreeBlock looks only at the page
    // where the block starts.
    if (bytes > kLargeBlock)
      return reinterpret_cast<char*>(NewChunk(kFirstPageHeader + bytes, 1)) + kFirstPageHeader;
    // What is left of the page stays unused. A cutter without a chunk has two null pointers here,
    // a difference of 0, and so also goes to NextPage.
    if (static_cast<size_t>(end - next) < bytes) NextPage();
    void* p = next;
    next += bytes;
    ++cut;
    return p;
  }

  // The chunk's next page, marked, or the first page of a fresh chunk.
  void NextPage() {
    // `end` equals `last` both when the chunk is used up and when there is no chunk yet, since
    // both are then null.
    if (end != last) {
      *reinterpret_cast<Chunk**>(end) = chunk;
      next = end + kPageMark;
      end += kPage;
      return;
    }
    // Allocated before the old chunk is retired, so if the allocation throws, the cutter still
    // holds a valid state.
    FirstPage* fresh = NewChunk(kChunkBytes, kCutterHold);
    Retire();
    chunk = &fresh->chunk;
    next = reinterpret_cast<char*>(fresh) + kFirstPageHeader;
    end = reinterpret_cast<char*>(fresh) + kPage;
    last = reinterpret_cast<char*>(fresh) + kChunkBytes;
  }
};

// Its destructor retires the chunk when the thread ends; blocks still in use elsewhere keep the
// memory until they are freed.
thread_local Cutter cutter;

// Clearing the low 12 bits of the address gives the start of the page, where the mark is. This
// works only for a pointer that Cut returned, not for one from the ordinary heap.
void FreeBlock(void* p) noexcept {
  Release(*reinterpret_cast<Chunk**>(reinterpret_cast<uintptr_t>(p) & ~(uintptr_t{kPage} - 1)), 1);
}

// Gives std::allocate_shared the chunks: a read value and its count share one cut block.
template <class T>
struct ChunkAllocator {
  // Cut guarantees 8-byte alignment and no more.
  static_assert(alignof(T) <= 8);
  using value_type = T;
  ChunkAllocator() = default;
  template <class U>
  ChunkAllocator(const ChunkAllocator<U>&) noexcept {}  // NOLINT: rebinding
  T* allocate(size_t n) { return static_cast<T*>(cutter.Cut(n * sizeof(T))); }
  void deallocate(T* p, size_t) noexcept { FreeBlock(p); }
  // The allocator has no state: a block is freed through its page's mark, so one instance can free
  // what another allocated.
  friend bool operator==(ChunkAllocator, ChunkAllocator) noexcept { return true; }
};

}  // namespace

JsonData::JsonData(bool boolean) : type(JsonType::Boolean), inst_boolean(boolean) {}
JsonData::JsonData(double number) : type(JsonType::Double), inst_double(number) {}
JsonData::JsonData(int32_t number) : type(JsonType::Int), inst_int(number) {}
JsonData::JsonData(int64_t number) : type(JsonType::Long), inst_long(number) {}
JsonData::JsonData(std::string str) : type(JsonType::String), body(new std::string(std::move(str))) {}
// A null pointer gives a value of type String with no text, which is kept distinct from an empty
// text: GetString returns nullopt for it and the writers put null.
JsonData::JsonData(const char* str) : type(JsonType::String) {
  if (str) body = new std::string(str);
}

// Takes the first kind that matches and copies the value out of the box; a box of another type
// throws.
JsonData::JsonData(const eng::Box& obj) {
  if (auto* b = obj.TryAs<bool>()) {
    type = JsonType::Boolean;
    inst_boolean = *b;
  } else if (auto* d = obj.TryAs<double>()) {
    type = JsonType::Double;
    inst_double = *d;
  } else if (auto* i = obj.TryAs<int32_t>()) {
    type = JsonType::Int;
    inst_int = *i;
  } else if (auto* l = obj.TryAs<int64_t>()) {
    type = JsonType::Long;
    inst_long = *l;
  } else if (auto* str = obj.TryAs<std::string>()) {
    type = JsonType::String;
    body = new std::string(*str);
  } else {
    throw eng::ArgumentError("Unable to wrap the given object with JsonData");
  }
}

// `items` has to travel with the body, because it records how the body must be freed. The source
// ends as None without a body, so its destructor has nothing to release.
JsonData::JsonData(JsonData&& other) noexcept : type(other.type), items(other.items) {
  inst_long = other.inst_long;
  body = other.body;
  other.type = JsonType::None;
  other.items = 0;
  other.body = nullptr;
}

JsonData& JsonData::operator=(JsonData&& other) noexcept {
  // Without this test DropBody would free the very body that is about to be taken over.
  if (this == &other) return *this;
  DropBody();
  type = other.type;
  items = other.items;
  inst_long = other.inst_long;
  body = other.body;
  other.type = JsonType::None;
  other.items = 0;
  other.body = nullptr;
  return *this;
}

namespace {
// The values whose last owner is being destroyed, gathered by the outermost destructor on this
// thread: nested values hand their children to it instead of recursing, so a deeply nested tree
// cannot exhaust the stack, and only that one list is allocated.
thread_local std::vector<JsonData::Ptr>* releasing = nullptr;
}  // namespace

// Releases the body in the way it was allocated. Child containers owned only by this value are
// moved to a list instead of being destroyed in place; the outermost call on the thread works
// through that list, and nested calls only add to it. Scalars return early because their word is
// no pointer.
void JsonData::DropBody() noexcept {
  switch (type) {
    case JsonType::String:
      // A cut text is destroyed by hand and its block handed back to the chunk; `delete` would
      // give the heap an address it never issued.
      if (items == kCutBody) {
        text()->~basic_string();
        FreeBlock(body);
        items = 0;
      } else {
        delete text();
      }
      break;
    case JsonType::Array:
    case JsonType::Object: {
      // An empty array may have no block at all, so there is nothing to free.
      if (body == nullptr) return;
      std::vector<Ptr>* outer = releasing;
      std::vector<Ptr> pending;
      std::vector<Ptr>& sink = outer ? *outer : pending;
      if (type == JsonType::Array) {
        // A child with other owners only loses this reference. The range test relies on Object and
        // Array being neighbours in JsonType, in that order. Each slot's destructor is run here,
        // since ArrayFree releases memory without touching the elements.
        for (Ptr& p : array()) {
          if (p && p.use_count() == 1 && p->type >= JsonType::Object && p->type <= JsonType::Array)
            sink.push_back(std::move(p));
          p.~Ptr();
        }
        ArrayFree();
        items = 0;
      } else {
        for (Member& m : object().list)
          if (m.second && m.second.use_count() == 1 && m.second->type >= JsonType::Object &&
              m.second->type <= JsonType::Array)
            sink.push_back(std::move(m.second));
        if (items == kCutBody) {
          object().~ObjectBody();
          FreeBlock(body);
        } else {
          delete &object();
        }
        items = 0;
      }
      if (!outer && !pending.empty()) {
        releasing = &pending;
        while (!pending.empty()) {
          // The entry is taken off the list before it is reset, because its destructor pushes its
          // own children onto the same list and may reallocate it.
          Ptr p = std::move(pending.back());
          pending.pop_back();
          p.reset();
        }
        releasing = nullptr;
      }
      break;
    }
    default:
      return;  // a scalar: the word is its value
  }
  body = nullptr;
}

JsonData::~JsonData() { DropBody(); }

// Frees the old content and leaves the empty value of the new kind. The word is zeroed for
// scalars, so SetInt and its siblings call this first and store their number afterwards.
void JsonData::Become(JsonType kind) {
  DropBody();
  type = kind;
  items = 0;
  inst_long = 0;
  switch (kind) {
    case JsonType::Object:
      body = new ObjectBody();
      break;
    case JsonType::Array:
      body = nullptr;  // no elements yet: no block
      items = 0;
      break;
    default:
      body = nullptr;  // an absent text, a zero scalar, or nothing
      break;
  }
}

// --- the name index of large objects ---

namespace {
constexpr size_t kIndexFrom = 12;  // members: below this a scan is faster than a hash
size_t HashOf(std::string_view name) { return std::hash<std::string_view>()(name); }
}  // namespace

// Rebuilds the open-addressing table from the list. Slots hold the position plus one, so that 0
// can mean free. The table is a power of two and at least twice the member count: 12 members ask
// for 24 and get 32 slots. Being at most half full, it always has a free slot to end a probe.
void JsonData::ObjectBody::Reindex() {
  index.clear();
  if (list.size() < kIndexFrom) return;
  size_t slots = 16;
  while (slots < list.size() * 2) slots *= 2;
  index.assign(slots, 0);
  for (size_t i = 0; i < list.size(); ++i) {
    size_t s = HashOf(list[i].first) & (slots - 1);
    while (index[s] != 0) s = (s + 1) & (slots - 1);
    index[s] = static_cast<uint32_t>(i + 1);
  }
}

// Returns the member's position, or list.size() when the name is absent. An empty index means a
// small object, which is scanned.
size_t JsonData::ObjectBody::Position(std::string_view name) {
  if (index.empty()) {
    // Most names differ in length or first letter: those are compared before the bytes.
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string& n = list[i].first;
      if (n.size() == name.size() && (name.empty() || n[0] == name[0]) && n == name) return i;
    }
    return list.size();
  }
  const size_t mask = index.size() - 1;
  // Probes from the hashed slot until a free one shows that the name is absent. Slots hold
  // positions, so anything that shifts members must call Reindex.
  for (size_t s = HashOf(name) & mask; index[s] != 0; s = (s + 1) & mask)
    if (list[index[s] - 1].first == name) return index[s] - 1;
  return list.size();
}

JsonData::Member* JsonData::ObjectBody::Find(std::string_view name) {
  const size_t i = Position(name);
  return i == list.size() ? nullptr : &list[i];
}

// The caller must have made sure that the name is new; a second entry would be stored without
// complaint. Growing the list also ends pointers that an earlier Find returned.
void JsonData::ObjectBody::Append(std::string name, Ptr value) {
  list.emplace_back(std::move(name), std::move(value));
  if (list.size() < kIndexFrom) return;
  // Keeps the table at most half full: with 32 slots the 16th member still fits, and the 17th (34
  // > 32) brings a rebuild with 64.
  if (index.empty() || list.size() * 2 > index.size()) {
    Reindex();
    return;
  }
  const size_t mask = index.size() - 1;
  size_t s = HashOf(list.back().first) & mask;
  while (index[s] != 0) s = (s + 1) & mask;
  index[s] = static_cast<uint32_t>(list.size());
}

// Fills a fresh value from the members read, moving their values out. The object must not own a
// body yet, since the old word is overwritten and not freed. When a name repeats, the last value
// wins but stays at the place of the first.
void JsonTreeBuilder::SetMembers(JsonData& object, ReadMember* first, size_t count) {
  object.type = JsonType::Object;
  object.body = new (cutter.Cut(sizeof(JsonData::ObjectBody))) JsonData::ObjectBody();
  object.items = JsonData::kCutBody;
  JsonData::ObjectBody& o = object.object();
  o.list.reserve(count);
  // From this size on, Find uses the hash index that Append maintains, so checking each name stays
  // cheap.
  if (count >= kIndexFrom) {
    for (size_t i = 0; i < count; ++i) {
      if (JsonData::Member* m = o.Find(first[i].name))
        m->second = std::move(first[i].value);
      else
        o.Append(std::string(first[i].name), std::move(first[i].value));
    }
    return;
  }
  // A few bits of each name's length and ends: a name whose bit is new repeats no earlier name,
  // so most members are placed without a comparison.
  uint64_t seen = 0;
  for (size_t i = 0; i < count; ++i) {
    const std::string_view name = first[i].name;
    // For "id" this is 105 + 2 * 100 + 6 * 2 = 317, which selects bit 61; "name" gives 110 + 2 *
    // 101 + 6 * 4 = 336 and bit 16. Equal names always give the same bit.
    const size_t mix = name.empty() ? 0
                                    : static_cast<unsigned char>(name.front()) +
                                          static_cast<unsigned char>(name.back()) * 2u + name.size() * 6u;
    const uint64_t bit = uint64_t{1} << (mix & 63);
    // A set bit only says that a repeat is possible, since different names can share one; Find
    // decides, and without a match the member is added as new.
    if ((seen & bit) != 0) {
      if (JsonData::Member* m = o.Find(name)) {
        m->second = std::move(first[i].value);
        continue;
      }
    }
    seen |= bit;
    // Copies a fixed kShortText characters and then trims the surplus, instead of copying a
    // varying length. That many characters must be readable from the start of the name, even where
    // the name itself is shorter.
    if (detail::FixedCopyFits(name, first[i].window_end)) {
      o.list.emplace_back(std::piecewise_construct,
                          std::forward_as_tuple(name.data(), name.data() + detail::kShortText),
                          std::forward_as_tuple(std::move(first[i].value)));
      o.list.back().first.erase(name.size());
    } else {
      o.list.emplace_back(std::piecewise_construct, std::forward_as_tuple(name),
                          std::forward_as_tuple(std::move(first[i].value)));
    }
  }
}

// Become frees whatever the value held before, so this overload also works on a value already in
// use.
void JsonTreeBuilder::SetString(JsonData& d, std::string v) {
  d.Become(JsonType::String);
  d.body = new (cutter.Cut(sizeof(std::string))) std::string(std::move(v));
  d.items = JsonData::kCutBody;
}

// Meant for a fresh value: whatever body `d` holds is overwritten, not freed. `d` is changed only
// after the text exists.
void JsonTreeBuilder::SetString(JsonData& d, std::string_view v, const char* window_end) {
  void* block = cutter.Cut(sizeof(std::string));
  if (detail::FixedCopyFits(v, window_end)) {
    static_cast<std::string*>(new (block) std::string(v.data(), v.data() + detail::kShortText))
        ->erase(v.size());
  } else {
    try {
      new (block) std::string(v);
    } catch (...) {
      // The cutter has already counted this block, so without the release its chunk would never
      // reach zero.
      FreeBlock(block);
      throw;
    }
  }
  d.type = JsonType::String;
  d.body = block;
  d.items = JsonData::kCutBody;
}

// The value and its reference counts lie in one cut block, which goes back when the last
// reference, weak ones included, is gone.
JsonData::Ptr JsonTreeBuilder::New() { return std::allocate_shared<JsonData>(ChunkAllocator<JsonData>()); }

// Moves the pointers into a lone block: no header, hence no spare capacity and no cached text. The
// type is not set here, so the value must already be an Array without a block. With no elements
// the body stays null.
void JsonTreeBuilder::SetElements(JsonData& array, JsonData::Ptr* first, size_t count) {
  if (count == 0) return;
  auto* items = static_cast<JsonData::Ptr*>(cutter.Cut(count * sizeof(JsonData::Ptr)));
  for (size_t i = 0; i < count; ++i) new (items + i) JsonData::Ptr(std::move(first[i]));
  array.body = items;
  array.items = static_cast<uint32_t>(count);
}

// --- an array's block ---

void JsonData::ArrayReserve(size_t size) {
  // Makes a headed block with room for `size` elements, which must not be below the present count.
  // A lone block is converted even when its size would do.
  if (ArrayHeaded() && static_cast<ArrayHeader*>(body)->capacity >= size) return;
  const size_t count = ArraySize();
  size_t capacity = size;
  // Growth at least doubles, so repeated appends stay cheap: 5 elements needing a 6th get room for
  // 10, and a first element gets room for 4. A lone block that only needs its header keeps its
  // exact size.
  if (ArrayHeaded() || count < size) capacity = std::max({size, count * 2, size_t{4}});
  // Positions are handed out as int32_t, and `items` shares its bits between the count and the
  // kHeaded flag. Nothing has been moved yet when this throws.
  if (size > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    throw std::length_error("JsonData array");
  void* block = ::operator new(sizeof(ArrayHeader) + capacity * sizeof(Ptr));
  auto* header = new (block) ArrayHeader{capacity, nullptr};
  auto* moved = reinterpret_cast<Ptr*>(static_cast<char*>(block) + sizeof(ArrayHeader));
  Ptr* old = ArrayData();
  for (size_t i = 0; i < count; ++i) {
    new (moved + i) Ptr(std::move(old[i]));
    old[i].~Ptr();
  }
  if (ArrayHeaded()) header->json = std::move(static_cast<ArrayHeader*>(body)->json);
  // Has to run before `body` and `items` are replaced, since both are read to see how the old
  // block is freed.
  ArrayFree();
  body = block;
  items = static_cast<uint32_t>(count) | kHeaded;
}

// Needs `at` to be no larger than the count; an equal value appends. The increment changes only
// the count, because ArrayReserve has left the kHeaded flag in `items`.
void JsonData::ArrayInsert(size_t at, Ptr value) {
  const size_t count = ArraySize();
  ArrayReserve(count + 1);
  Ptr* data = ArrayData();
  // The shift assigns into this slot, so it must hold a constructed pointer first. With 3 elements
  // and `at` 1, slot 3 is built empty, 2 moves to 3, 1 to 2, and the value lands in 1.
  new (data + count) Ptr();
  std::move_backward(data + at, data + count, data + count + 1);
  data[at] = std::move(value);
  ++items;
}

// With 4 elements and `at` 1, elements 2 and 3 move down one place and the emptied last slot is
// destroyed. `at` must be below the count.
void JsonData::ArrayErase(size_t at) {
  const size_t count = ArraySize();
  ArrayReserve(count);  // a lone block remembers no capacity: it gets its header first
  Ptr* data = ArrayData();
  Ptr gone = std::move(data[at]);  // destroyed once the list is whole again
  std::move(data + at + 1, data + count, data + at);
  data[count - 1].~Ptr();
  --items;
}

void JsonData::ArrayClear() {
  for (Ptr& p : array()) p.~Ptr();
  // A headed block is kept with its capacity for later elements; a lone one cannot record any, so
  // it is given back.
  if (ArrayHeaded()) {
    items = kHeaded;
  } else {
    ArrayFree();
    body = nullptr;
    items = 0;
  }
}

// A lone block is a reader's, cut from a chunk.
void JsonData::ArrayFree() noexcept {
  // Frees the block only. The elements must already be destroyed or moved out, and `items` must
  // still describe this block.
  if (ArrayHeaded()) {
    static_cast<ArrayHeader*>(body)->~ArrayHeader();
    ::operator delete(body);
  } else if (body != nullptr) {
    FreeBlock(body);
  }
}

// The value must already be an Object. Changed is not called, so this suits a tree under
// construction, before any text of it has been cached.
void JsonTreeBuilder::SetMember(JsonData& object, std::string name, JsonData::Ptr value) {
  JsonData::ObjectBody& o = object.object();
  if (JsonData::Member* m = o.Find(name))
    m->second = std::move(value);
  else
    o.Append(std::move(name), std::move(value));
}

// The conversions are strict: an Int is not widened to a long or a double. They throw InvalidCast,
// where the Get methods throw InvalidOperation for the same mismatch.
JsonData::operator bool() const {
  if (type != JsonType::Boolean) throw eng::InvalidCast("Instance of JsonData doesn't hold a boolean");
  return inst_boolean;
}
JsonData::operator double() const {
  if (type != JsonType::Double) throw eng::InvalidCast("Instance of JsonData doesn't hold a double");
  return inst_double;
}
JsonData::operator int32_t() const {
  if (type != JsonType::Int) throw eng::InvalidCast("Instance of JsonData doesn't hold an int");
  return inst_int;
}
JsonData::operator int64_t() const {
  if (type != JsonType::Long) throw eng::InvalidCast("Instance of JsonData doesn't hold a long");
  return inst_long;
}
JsonData::operator std::string() const {
  if (type != JsonType::String) throw eng::InvalidCast("Instance of JsonData doesn't hold a string");
  // An absent text becomes an empty one here; GetString keeps the difference.
  return text() ? *text() : std::string();
}

bool JsonData::GetBoolean() const {
  if (type != JsonType::Boolean) throw eng::InvalidOperation("JsonData instance doesn't hold a boolean");
  return inst_boolean;
}
double JsonData::GetDouble() const {
  if (type != JsonType::Double) throw eng::InvalidOperation("JsonData instance doesn't hold a double");
  return inst_double;
}
int32_t JsonData::GetInt() const {
  if (type != JsonType::Int) throw eng::InvalidOperation("JsonData instance doesn't hold an int");
  return inst_int;
}
int64_t JsonData::GetLong() const {
  if (type != JsonType::Long) throw eng::InvalidOperation("JsonData instance doesn't hold a long");
  return inst_long;
}
std::optional<std::string> JsonData::GetString() const {
  if (type != JsonType::String) throw eng::InvalidOperation("JsonData instance doesn't hold a string");
  if (!text()) return std::nullopt;
  return *text();
}

// As in the other scalar setters, a change of kind first frees the old body; the same kind just
// overwrites the word.
void JsonData::SetBoolean(bool value) {
  if (type != JsonType::Boolean) Become(JsonType::Boolean);
  inst_boolean = value;
  Changed();
}
void JsonData::SetDouble(double value) {
  if (type != JsonType::Double) Become(JsonType::Double);
  inst_double = value;
  Changed();
}
void JsonData::SetInt(int32_t value) {
  if (type != JsonType::Int) Become(JsonType::Int);
  inst_int = value;
  Changed();
}
void JsonData::SetLong(int64_t value) {
  if (type != JsonType::Long) Become(JsonType::Long);
  inst_long = value;
  Changed();
}
// An existing string object is reused where it lies, in a chunk or on the heap, so `items` stays
// right. Otherwise Become sets `items` to 0, which marks the new string as a heap one.
void JsonData::SetString(std::string value) {
  if (type == JsonType::String && text())
    *text() = std::move(value);
  else {
    Become(JsonType::String);
    body = new std::string(std::move(value));
  }
  Changed();
}

void JsonData::SetJsonType(JsonType kind) {
  // Asking for the present kind keeps the content; another kind discards it.
  if (type == kind) return;
  Become(kind);
  Changed();
}

// An uninitialised value turns into an empty object, even through reading calls such as Contains,
// Keys or a Get that then throws for a missing name. Other kinds throw.
JsonData::ObjectBody& JsonData::EnsureDictionary() {
  if (type == JsonType::Object) return object();
  if (type != JsonType::None) throw eng::InvalidOperation("Instance of JsonData is not a dictionary");
  Become(JsonType::Object);
  Changed();
  return object();
}

void JsonData::EnsureList() {
  if (type == JsonType::Array) return;
  if (type != JsonType::None) throw eng::InvalidOperation("Instance of JsonData is not a list");
  Become(JsonType::Array);
  Changed();
}

// Unlike the other two checks this one never converts: without a kind there is no telling whether
// a position means an element or a member.
void JsonData::EnsureCollection() const {
  if (type != JsonType::Array && type != JsonType::Object)
    throw eng::InvalidOperation("The JsonData instance has to be initialized first");
}

// Shares ownership of the same node instead of copying it, so later changes to it show in both
// places. Null passes through as an absent value.
JsonData::Ptr JsonData::ToJsonData(const std::shared_ptr<IJsonWrapper>& value) {
  if (!value) return nullptr;
  if (auto data = std::dynamic_pointer_cast<JsonData>(value)) return data;
  throw eng::ArgumentError("Unable to wrap the given object with JsonData");
}

// --- members by name ---

JsonData::Ptr JsonData::Get(const std::string& name) {
  ObjectBody& o = EnsureDictionary();
  Member* m = o.Find(name);
  if (m == nullptr) throw eng::KeyNotFound("The given key '" + name + "' was not present in the dictionary.");
  return m->second;
}

// Replacing a value keeps the member's place in the order; a new name goes to the end.
void JsonData::Set(const std::string& name, Ptr value) {
  ObjectBody& o = EnsureDictionary();
  if (Member* m = o.Find(name))
    m->second = std::move(value);
  else
    o.Append(name, std::move(value));
  Changed();
}

void JsonData::Add(const std::string& name, Ptr value) {
  ObjectBody& o = EnsureDictionary();
  if (o.Find(name)) throw eng::DuplicateKey(name);
  o.Append(name, std::move(value));
  Changed();
}

// A missing name is no error. The index is rebuilt after a removal because all later positions
// move down; falling from 12 members to 11 drops the index altogether.
void JsonData::Remove(const std::string& name) {
  ObjectBody& o = EnsureDictionary();
  const size_t i = o.Position(name);
  if (i != o.list.size()) {
    o.list.erase(o.list.begin() + static_cast<std::ptrdiff_t>(i));
    o.Reindex();
  }
  Changed();
}

bool JsonData::Contains(const std::string& name) { return EnsureDictionary().Find(name) != nullptr; }

void JsonData::SetItem(const std::string& name, std::shared_ptr<IJsonWrapper> value) {
  Set(name, ToJsonData(value));
}

void JsonData::Add(const std::string& name, std::shared_ptr<IJsonWrapper> value) {
  Add(name, ToJsonData(value));
}

std::vector<std::string> JsonData::Keys() {
  const ObjectBody& o = EnsureDictionary();
  std::vector<std::string> keys;
  keys.reserve(o.list.size());
  for (const Member& m : o.list) keys.push_back(m.first);
  return keys;
}

// The returned pointers share the member nodes, so changing one changes this tree.
std::vector<std::shared_ptr<IJsonWrapper>> JsonData::Values() {
  const ObjectBody& o = EnsureDictionary();
  std::vector<std::shared_ptr<IJsonWrapper>> values;
  values.reserve(o.list.size());
  for (const Member& m : o.list) values.push_back(m.second);
  return values;
}

OrderedDictionaryEnumerator JsonData::GetEnumerator() {
  return OrderedDictionaryEnumerator(EnsureDictionary().list);
}

// The reference is to the live list, so later additions and removals show through it and can
// invalidate iterators.
const std::vector<JsonData::Member>& JsonData::Members() { return EnsureDictionary().list; }

// The span looks into the array's present block and ends when that block is replaced: by an
// insertion that outgrows it, or, for a block from a reader, by the first insertion, erasure or
// ToJson.
std::span<const JsonData::Ptr> JsonData::Elements() {
  EnsureList();
  return array();
}

// A new name goes to the position; an existing one moves there: one entry per name.
void JsonData::CheckedInsertMember(int32_t index, const std::string& name, Ptr value) {
  ObjectBody& o = EnsureDictionary();
  const size_t at = o.Position(name);
  const bool existing = at != o.list.size();
  // The position counts in the list without the moved member. With a, b, c, moving a to 2 gives b,
  // c, a, and 3 is out of range; a new name may go to 3. The check comes before the erase, so a
  // bad index leaves the members untouched.
  const auto limit = static_cast<int64_t>(o.list.size()) - (existing ? 1 : 0);
  if (index < 0 || index > limit) IndexOutOfRange();
  if (existing) o.list.erase(o.list.begin() + static_cast<std::ptrdiff_t>(at));
  o.list.insert(o.list.begin() + index, Member(name, std::move(value)));
  o.Reindex();
  Changed();
}

void JsonData::Insert(int32_t index, const std::string& name, Ptr value) {
  CheckedInsertMember(index, name, std::move(value));
}

void JsonData::Insert(int32_t index, const std::string& name, std::shared_ptr<IJsonWrapper> value) {
  CheckedInsertMember(index, name, ToJsonData(value));
}

void JsonData::RemoveMemberAt(int32_t index) {
  ObjectBody& o = EnsureDictionary();
  CheckIndex(index, o.list);
  o.list.erase(o.list.begin() + index);
  o.Reindex();
  Changed();
}

// --- elements by position ---

JsonData::Ptr JsonData::Get(int32_t index) {
  // For an object the position counts members in their kept order.
  EnsureCollection();
  if (type == JsonType::Array) {
    CheckIndex(index, array());
    return ArrayData()[index];
  }
  CheckIndex(index, object().list);
  return object().list[static_cast<size_t>(index)].second;
}

void JsonData::Set(int32_t index, Ptr value) {
  EnsureCollection();
  if (type == JsonType::Array) {
    CheckIndex(index, array());
    ArrayData()[index] = std::move(value);
  } else {
    CheckIndex(index, object().list);
    object().list[static_cast<size_t>(index)].second = std::move(value);
  }
  Changed();
}

void JsonData::SetItem(int32_t index, std::shared_ptr<IJsonWrapper> value) { Set(index, ToJsonData(value)); }

int32_t JsonData::Count() {
  EnsureCollection();
  return static_cast<int32_t>(type == JsonType::Array ? array().size() : object().list.size());
}

// The kind stays, so a cleared object is an empty object. Scalars, texts and uninitialised values
// are left alone without an error.
void JsonData::Clear() {
  if (type == JsonType::Object) {
    object().list.clear();
    // Has to go together with the list, or Position would follow slots to members that no longer
    // exist.
    object().index.clear();
    Changed();
  } else if (type == JsonType::Array) {
    ArrayClear();
    Changed();
  }
}

int32_t JsonData::Add(Ptr value) {
  EnsureList();
  ArrayInsert(ArraySize(), std::move(value));
  Changed();
  return static_cast<int32_t>(ArraySize()) - 1;
}

int32_t JsonData::Add(std::shared_ptr<IJsonWrapper> value) { return Add(ToJsonData(value)); }

void JsonData::Insert(int32_t index, Ptr value) {
  EnsureList();
  // The end is allowed here, so inserting at the size appends.
  CheckIndex(index, array(), true);
  ArrayInsert(static_cast<size_t>(index), std::move(value));
  Changed();
}

void JsonData::Insert(int32_t index, std::shared_ptr<IJsonWrapper> value) {
  Insert(index, ToJsonData(value));
}

// Returns the first match or -1. A null value looks for an absent element; a wrapper that is not a
// JsonData matches nothing.
int32_t JsonData::IndexOf(const std::shared_ptr<IJsonWrapper>& value) {
  EnsureList();
  const std::span<Ptr> list = array();
  const Ptr item = std::dynamic_pointer_cast<JsonData>(value);
  if (value && !item) return -1;
  for (size_t i = 0; i < list.size(); ++i) {
    // Equals compares scalars and texts by value but containers by identity, so an array with
    // equal content is not found.
    const bool same = item ? (list[i] && list[i]->Equals(item.get())) : !list[i];
    if (same) return static_cast<int32_t>(i);
  }
  return -1;
}

bool JsonData::Contains(const std::shared_ptr<IJsonWrapper>& value) { return IndexOf(value) >= 0; }

// Removes only the first match, and finding none is no error.
void JsonData::Remove(const std::shared_ptr<IJsonWrapper>& value) {
  const int32_t i = IndexOf(value);
  if (i >= 0) ArrayErase(static_cast<size_t>(i));
  Changed();
}

void JsonData::RemoveAt(int32_t index) {
  EnsureList();
  CheckIndex(index, array());
  ArrayErase(static_cast<size_t>(index));
  Changed();
}

// --- text ---

// A change anywhere moves the epoch on, so a container's cached text never outlives a change
// made to one of its descendants.
std::atomic<uint64_t> JsonData::change_epoch{0};

// Gives the place for the cached text, or null for kinds that have none. An array needs a header
// for it, so a lone block is moved into a headed one first, and an empty array gets a header with
// room for no elements.
std::unique_ptr<JsonData::Cache>* JsonData::cache() {
  if (type == JsonType::Array) {
    ArrayReserve(ArraySize());
    return &static_cast<ArrayHeader*>(body)->json;
  }
  return ExistingCache();
}

// Never allocates, so Changed can call it on an array that has no header.
std::unique_ptr<JsonData::Cache>* JsonData::ExistingCache() const {
  if (type == JsonType::Array) return ArrayHeaded() ? &static_cast<ArrayHeader*>(body)->json : nullptr;
  if (type == JsonType::Object && body != nullptr) return &object().json;
  return nullptr;
}

// Frees this value's own text at once. A value does not know its parents, so their cached texts
// stay in memory but fail the epoch test in ToJson. The price is that a change in one tree also
// outdates the texts of unrelated ones.
void JsonData::Changed() {
  if (auto* slot = ExistingCache()) slot->reset();
  change_epoch.fetch_add(1, std::memory_order_relaxed);
}

std::string JsonData::ToJson() {
  // Read before the tree is walked, so a change counted during the walk leaves the new text
  // outdated instead of wrongly current.
  const uint64_t epoch = change_epoch.load(std::memory_order_relaxed);
  std::unique_ptr<Cache>* slot = cache();
  if (slot && *slot && (*slot)->epoch == epoch) return (*slot)->text;
  std::string text;
  WriteCompact(*this, text);
  // Scalars and texts have no slot and are written anew on each call.
  if (!slot) return text;
  if (!*slot) *slot = std::make_unique<Cache>();
  (*slot)->text = std::move(text);
  (*slot)->epoch = epoch;
  return (*slot)->text;
}

void JsonData::ToJson(JsonWriter& writer) {
  struct Restore {
    JsonWriter& w;
    bool validate;
    // Runs on an exception too, so the caller's writer gets its own setting back.
    ~Restore() { w.SetValidate(validate); }
  } restore{writer, writer.Validate()};
  writer.SetValidate(false);
  WriteJson(*this, writer);
}

// Depth-first with an explicit stack: nesting depth costs heap, not call stack.
void JsonData::WriteJson(const JsonData& root, JsonWriter& writer) {
  struct Frame {
    const JsonData* node;
    size_t next;
  };
  std::vector<Frame> stack;
  // Writes a scalar completely, but for a container only the opening; the loop below writes the
  // entries and the end. The push may move the stack, so a Frame reference must not be used after
  // this call.
  auto open = [&](const JsonData* d) {
    // Inside a container an absent or uninitialised entry still needs a value: null.
    if (d == nullptr || (d->type == JsonType::None && !stack.empty())) {
      writer.Write(std::optional<std::string>());
      return;
    }
    switch (d->type) {
      case JsonType::String:
        if (d->text())
          writer.Write(std::string_view(*d->text()));
        else
          writer.Write(std::optional<std::string>());
        break;
      case JsonType::Boolean:
        writer.Write(d->inst_boolean);
        break;
      case JsonType::Double:
        writer.Write(d->inst_double);
        break;
      case JsonType::Int:
        writer.Write(d->inst_int);
        break;
      case JsonType::Long:
        writer.Write(d->inst_long);
        break;
      case JsonType::Array:
        writer.WriteArrayStart();
        stack.push_back({d, 0});
        break;
      case JsonType::Object:
        writer.WriteObjectStart();
        stack.push_back({d, 0});
        break;
      // Only an uninitialised root gets here, and nothing is written for it.
      case JsonType::None:
        break;
    }
  };
  open(&root);
  while (!stack.empty()) {
    Frame& f = stack.back();
    const JsonData* d = f.node;
    if (d->type == JsonType::Array) {
      if (f.next == d->array().size()) {
        stack.pop_back();
        writer.WriteArrayEnd();
        continue;
      }
      // The position is advanced before the call, because the frame may have moved by the time it
      // returns.
      open(d->array()[f.next++].get());
    } else {
      if (f.next == d->object().list.size()) {
        stack.pop_back();
        writer.WriteObjectEnd();
        continue;
      }
      const Member& m = d->object().list[f.next++];
      writer.WritePropertyName(m.first);
      open(m.second.get());
    }
  }
}

namespace {

// Text written through a raw cursor into a buffer that grows by doubling: one room check per
// value instead of one per character.
class TextCursor {
 public:
  // The string's size serves as usable room, not as the length of the text; only what lies before
  // the cursor counts. Content left from an earlier use is overwritten.
  explicit TextCursor(std::string& storage) : storage_(storage) {
    if (storage_.size() < kInitial) storage_.resize(kInitial);
    at_ = storage_.data();
    end_ = at_ + storage_.size();
  }
  // Room for n characters at the cursor.
  char* Room(size_t n) {
    if (static_cast<size_t>(end_ - at_) < n) Grow(n);
    return at_;
  }
  // Must stay within the room last asked for, as nothing is checked here.
  void MoveTo(char* to) { at_ = to; }
  void Put(char c) { *Room(1) = c, ++at_; }
  void Put(std::string_view text) {
    std::memcpy(Room(text.size()), text.data(), text.size());
    at_ += text.size();
  }
  [[nodiscard]] std::string_view Text() const {
    return {storage_.data(), static_cast<size_t>(at_ - storage_.data())};
  }

 private:
  static constexpr size_t kInitial = 4096;
  void Grow(size_t n) {
    // Resizing may move the storage, so the cursor is kept as an offset and both pointers are set
    // again.
    const auto used = static_cast<size_t>(at_ - storage_.data());
    // Doubling alone may not be enough: with 4096 bytes, 4000 used and 10000 wanted, the new size
    // is 14000, not 8192.
    storage_.resize(std::max(storage_.size() * 2, used + n));
    at_ = storage_.data() + used;
    end_ = storage_.data() + storage_.size();
  }
  std::string& storage_;
  char* at_;
  char* end_;
};

// A text buffer larger than this is given back after use, so one huge text does not stay held.
constexpr size_t kKeptText = size_t{4} << 20;

}  // namespace

// The text a fresh compact writer with validation off makes of the tree (WriteJson), written
// straight into the text: no token checks, commas from the walk itself.
void JsonData::WriteCompact(const JsonData& root, std::string& out) {
  // The root alone gives no text at all; the same kind inside a container is written as null.
  if (root.type == JsonType::None) return;
  // The buffer of the last text on this thread: written warm (no regrowing from nothing, no
  // fresh pages), then copied out at its size.
  thread_local std::string storage;
  TextCursor text(storage);
  struct Frame {
    const JsonData* node;
    size_t next;
  };
  std::vector<Frame> stack;
  // Writes a value after `head` (a comma, a member name and its colon; may be empty).
  auto value = [&](std::string_view head, const std::string* name, const JsonData* d) {
    const bool quoted = d && d->type == JsonType::String && d->text();
    // An upper bound for everything this call writes: the head, the quoted name with its colon,
    // and the value. The writes below rely on it and check nothing, so kNumberMax must also cover
    // the literals, up to the five letters of "false".
    const size_t room = head.size() + (name ? JsonWriter::QuotedMax(name->size()) + 1 : 0) +
                        (quoted ? JsonWriter::QuotedMax(d->text()->size()) : JsonWriter::kNumberMax);
    char* to = text.Room(room);
    for (const char c : head) *to++ = c;
    if (name) {
      to = JsonWriter::PutQuoted(to, *name);
      *to++ = ':';
    }
    auto literal = [&to](std::string_view word) {
      std::memcpy(to, word.data(), word.size());
      to += word.size();
    };
    switch (d ? d->type : JsonType::None) {
      case JsonType::String:
        if (quoted)
          to = JsonWriter::PutQuoted(to, *d->text());
        else
          literal("null");
        break;
      case JsonType::Boolean:
        literal(d->inst_boolean ? "true" : "false");
        break;
      case JsonType::Double:
        to = JsonWriter::PutNumber(to, d->inst_double);
        break;
      case JsonType::Int:
        to = JsonWriter::PutNumber(to, d->inst_int);
        break;
      case JsonType::Long:
        to = JsonWriter::PutNumber(to, d->inst_long);
        break;
      case JsonType::Array:
        *to++ = '[';
        stack.push_back({d, 0});
        break;
      case JsonType::Object:
        *to++ = '{';
        stack.push_back({d, 0});
        break;
      case JsonType::None:  // absent, or of no kind inside a container: an entry still needs a value
        literal("null");
        break;
    }
    // Publishes what was written through the local pointer; without it the next value would
    // overwrite this one.
    text.MoveTo(to);
  };
  value({}, nullptr, &root);
  while (!stack.empty()) {
    Frame& f = stack.back();
    const JsonData* d = f.node;
    // The comma goes in front of each entry but the first, so none is left before a closing
    // bracket.
    const std::string_view comma = f.next == 0 ? std::string_view() : std::string_view(",");
    if (d->type == JsonType::Array) {
      const auto& items = d->array();
      if (f.next == items.size()) {
        stack.pop_back();
        text.Put(']');
        continue;
      }
      value(comma, nullptr, items[f.next++].get());  // may grow the stack: f is not used after
    } else {
      const auto& members = d->object().list;
      if (f.next == members.size()) {
        stack.pop_back();
        text.Put('}');
        continue;
      }
      // Refers into the object's own list, not the stack, so it stays valid when the next call
      // pushes a frame.
      const Member& m = members[f.next++];
      value(comma, &m.first, m.second.get());
    }
  }
  out.append(text.Text());
  if (storage.size() > kKeptText) std::string().swap(storage);
}

// Plain text for display, not JSON: texts come without quotes, booleans are capitalised,
// containers give only a fixed phrase, and a double follows the current culture.
std::string JsonData::ToString() const {
  switch (type) {
    case JsonType::String:
      return text() ? *text() : std::string();
    case JsonType::Int:
      return std::to_string(inst_int);
    case JsonType::Long:
      return std::to_string(inst_long);
    case JsonType::Double:
      return eng::text::ToString(inst_double, "", eng::Culture::Current());
    case JsonType::Boolean:
      return inst_boolean ? "True" : "False";
    case JsonType::Object:
      return "JsonData object";
    case JsonType::Array:
      return "JsonData array";
    case JsonType::None:
      break;
  }
  return "Uninitialized JsonData";
}

// Kinds must match first, so an Int 1 and a Long 1 are not equal.
bool JsonData::Equals(const JsonData* other) const {
  if (other == nullptr || other->type != type) return false;
  switch (type) {
    case JsonType::None:
      return true;
    case JsonType::Object:
    case JsonType::Array:
      return other == this;
    case JsonType::String:
      // With a text missing on either side the pointers are compared: two absent texts are equal,
      // an absent and an empty one are not.
      return text() && other->text() ? *text() == *other->text() : text() == other->text();
    case JsonType::Int:
      return inst_int == other->inst_int;
    case JsonType::Long:
      return inst_long == other->inst_long;
    case JsonType::Double:
      // NaN never equals itself under ==, so the second test makes two NaN values equal and lets
      // IndexOf find one.
      return inst_double == other->inst_double || (std::isnan(inst_double) && std::isnan(other->inst_double));
    case JsonType::Boolean:
      return inst_boolean == other->inst_boolean;
  }
  return false;
}

}  // namespace vexa
