#pragma once
// Pull reader of JSON text: each Read advances to the next token (start or end of an object or
// array, property name, scalar). Lenient where the save files may be: comments and single-quoted
// strings are accepted; strict in that the root is an object or an array and a number needs a
// delimiter after it. Nesting depth is unbounded: the grammar's stack lives on the heap.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "vjson/JsonToken.h"
#include "vjson/Lexer.h"

namespace vexa {

class TextReader;
enum JsonSymbol : uint8_t;  // a grammar symbol, as the reader folds it

// A token's value: none, Int, Long, Double, text (PropertyName and String) or Boolean.
using JsonValue = std::variant<std::monostate, int32_t, int64_t, double, std::string, bool>;

class JsonReader {
 public:
  // Reads the UTF-8 text (owned).
  explicit JsonReader(std::string json_text);
  // Reads the caller's source, which must outlive the reader.
  explicit JsonReader(TextReader& source);
  // An absent source is an argument error naming "reader"; an owned one is closed by Close
  // and deleted with the reader.
  JsonReader(TextReader* source, bool owned);
  JsonReader(const JsonReader&) = delete;
  JsonReader& operator=(const JsonReader&) = delete;
  ~JsonReader();

  // Advances to the next token: true when Token and Value describe a new one, false once the
  // input is exhausted. Syntax errors raise JsonException and leave the reader unusable.
  bool Read();
  void Close();

  [[nodiscard]] JsonToken Token() const noexcept { return token; }
  [[nodiscard]] const JsonValue& Value() const noexcept { return token_value; }
  // Moves the text of the current PropertyName or String token out (Value keeps an empty text);
  // an empty text for any other token.
  [[nodiscard]] std::string TakeString() noexcept {
    auto* text = std::get_if<std::string>(&token_value);
    return text ? std::move(*text) : std::string();
  }
  [[nodiscard]] bool EndOfInput() const noexcept { return end_of_input; }
  [[nodiscard]] bool EndOfJson() const noexcept { return end_of_json; }

  [[nodiscard]] bool AllowComments() const noexcept { return lexer->AllowComments(); }
  void SetAllowComments(bool value) noexcept { lexer->SetAllowComments(value); }
  [[nodiscard]] bool AllowSingleQuotedStrings() const noexcept { return lexer->AllowSingleQuotedStrings(); }
  void SetAllowSingleQuotedStrings(bool value) noexcept { lexer->SetAllowSingleQuotedStrings(value); }

 private:
  friend struct JsonReaderProbe;  // tests compare the direct steps with the automaton's

  // What a direct step left: the token matched and its lookahead still to read, the token
  // done, lookahead read too, or the situation left to the automaton.
  enum class Step : uint8_t { Matched, Done, Left };

  bool Begin();
  void EndJson();
  bool ReadToken();
  void Advance();
  bool Complete();
  Step ReadDirect();
  Step ReadValue();
  Step TakeText();
  Step EndContainer(JsonToken end, size_t symbols);
  Step ReadStringText();
  void ClearValue();
  template <typename T>
  void SetValue(T value);
  void SetText(std::string_view text);
  void SetTextInWindow(std::string_view text, const char* window_end);
  bool ReadByAutomaton();
  void ProcessSymbol();
  void ProcessNumber(std::string_view number, bool fractional);
  void ConvertNumber(std::string_view number, bool fractional);
  void SetNumber(double d);
  void SetNumber(int64_t l);

  // The grammar's stack: the few operations of a vector the steps use, each kept inline; only
  // growing is a call.
  class SymbolStack {
   public:
    SymbolStack();
    [[gnu::always_inline]] bool empty() const noexcept { return size_ == 0; }
    [[gnu::always_inline]] size_t size() const noexcept { return size_; }
    [[gnu::always_inline]] JsonSymbol& back() noexcept { return symbols_[size_ - 1]; }
    [[gnu::always_inline]] void pop_back() noexcept { --size_; }
    [[gnu::always_inline]] void resize(size_t n) noexcept { size_ = n; }  // only ever to shrink
    [[gnu::always_inline]] void clear() noexcept { size_ = 0; }
    [[gnu::always_inline]] void push_back(JsonSymbol s) {
      if (size_ == capacity_) Grow();
      symbols_[size_++] = s;
    }

   private:
    [[gnu::noinline]] void Grow();
    std::unique_ptr<JsonSymbol[]> symbols_;
    size_t size_ = 0;
    size_t capacity_ = 0;
  };

  SymbolStack automaton_stack;
  std::unique_ptr<Lexer> lexer;
  bool reader_is_owned = false;
  int32_t current_input = 0;  // the lexer's token
  JsonSymbol current_code{};  // current_input folded
  JsonSymbol current_symbol{};
  bool end_of_input = false;
  bool end_of_json = false;
  bool parser_in_string = false;
  bool parser_return = false;
  bool read_started = false;
  // Inside a root value, lookahead read: Read may take the direct steps. Never set for a
  // reference reader.
  bool direct = false;
  // Every token through the grammar's symbols and every number through from_chars: the
  // reference the direct steps and the short number forms are tested against.
  bool reference_only = false;
  TextReader* reader = nullptr;
  std::unique_ptr<TextReader> owned_reader;
  JsonToken token = JsonToken::None;
  JsonValue token_value;
};

}  // namespace vexa
