/*
 * Turns the values a class writes for its custom properties into form nodes, and feeds stored form
 * values back to the class's own readers. Both directions run through an object's
 * DefineProperties: the writer invokes each write callback whose data is present and collects one
 * node per property, while the reader offers one stored value at a time and lets the first
 * matching name take it. Nested lists are tracked with a stack on each side, of lists under
 * construction when writing and of positions in existing lists when reading. Calls that break the
 * one-value rule or leave a list open raise an error.
 */
#include "framework/streaming/Filer.h"

#include <limits>

#include "framework/classes/Stream.h"
#include "framework/core/Exceptions.h"

namespace vrx {

using form::TValue;
using form::TValueKind;

// ---- Writer ----

void TWriter::DefineProperty(const std::string& name, const TReaderProc&, const TWriterProc& writeData,
                             bool hasData) {
  // A property without data or without a write procedure is skipped silently and leaves no node in
  // the output.
  if (!hasData || !writeData) return;
  if (writing_) throw EWriteError("defined property '" + name + "' is defined while another is written");
  writing_ = true;
  // A writer that threw earlier may have left open lists or loose values here; clearing them keeps
  // those out of this property.
  stack_.clear();
  top_.clear();
  try {
    writeData(*this);
  } catch (...) {
    // Without this reset, one failed property would make each later DefineProperty on this writer
    // fail as nested.
    writing_ = false;
    throw;
  }
  writing_ = false;
  if (!stack_.empty()) throw EWriteError("defined property '" + name + "' left a list open");
  // Two calls of WriteInteger at the top level leave two values and are refused; the same two
  // inside WriteListBegin and WriteListEnd leave one list and pass.
  if (top_.size() != 1)
    throw EWriteError("defined property '" + name + "' wrote " + std::to_string(top_.size()) +
                      " values; it must write one value or one list");
  out_.push_back(form::TPropertyNode{name, {}, std::move(top_.front())});
  top_.clear();
}

void TWriter::DefineBinaryProperty(const std::string& name, const TStreamProc&, const TStreamProc& writeData,
                                   bool hasData) {
  if (!hasData || !writeData) return;
  TMemoryStream stream;
  writeData(stream);
  const auto& bytes = stream.Bytes();
  // The bytes go straight to the output without passing through Add. A procedure that writes
  // nothing still yields a property, with an empty binary value.
  out_.push_back(form::TPropertyNode{
      name, {}, TValue::MakeBinary(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()))});
}

// Puts a finished value into the innermost open list, or at the top level when none is open.
void TWriter::Add(TValue value) {
  if (!writing_) throw EWriteError("values are written only inside a defined property's writer");
  if (stack_.empty()) {
    top_.push_back(std::move(value));
  } else {
    stack_.back().items.push_back(std::move(value));
  }
}

void TWriter::WriteListBegin() {
  if (!writing_) throw EWriteError("values are written only inside a defined property's writer");
  if (static_cast<int>(stack_.size()) >= form::kMaxNesting) throw EWriteError("lists nested too deeply");
  // The list is built on the stack and joins its parent only when it is closed.
  stack_.push_back(TValue::MakeList());
}

void TWriter::WriteListEnd() {
  if (stack_.empty()) throw EWriteError("WriteListEnd without WriteListBegin");
  // The list must leave the stack before Add runs, so that Add sees the parent as the innermost
  // list. Writing begin, 1, begin, 2, end, end gives a list holding 1 and a list holding 2.
  TValue list = std::move(stack_.back());
  stack_.pop_back();
  Add(std::move(list));
}

void TWriter::WriteInteger(int64_t value) { Add(TValue::MakeInteger(value)); }
// Stored as an identifier, which is the kind ReadBoolean looks for.
void TWriter::WriteBoolean(bool value) { Add(TValue::MakeIdent(value ? "True" : "False")); }
void TWriter::WriteFloat(double value) { Add(TValue::MakeFloat(value)); }
void TWriter::WriteCurrency(Currency value) { Add(TValue::MakeCurrency(value.Raw())); }
// Subtracting a finite number from itself gives 0, while NaN and the infinities give NaN, which
// fails the comparison.
void TWriter::WriteDate(TDateTime value) {
  // The date form has no spelling for NaN or infinities.
  if (!(value.Value() - value.Value() == 0.0)) throw EWriteError("a date-time must be finite");
  Add(TValue::MakeDate(value.Value()));
}
void TWriter::WriteString(const std::string& value) { Add(TValue::MakeString(value)); }
void TWriter::WriteIdent(const std::string& value) {
  TValue v = form::ParseValue(value);  // must spell an identifier
  if (v.kind != TValueKind::Ident) throw EWriteError("'" + value + "' is not an identifier");
  Add(std::move(v));
}

// ---- Reader ----

bool TReader::ReadDefined(TPersistent& obj, const std::string& name, const TValue& value) {
  // All state is reset for each offered value, since the object's whole DefineProperties runs
  // again for each one. The value is held by pointer, so it must stay alive and unchanged during
  // the call.
  name_ = name;
  value_ = &value;
  taken_ = false;
  consumed_ = false;
  cursors_.clear();
  obj.DefineProperties(this);
  value_ = nullptr;
  return taken_;
}

void TReader::DefineProperty(const std::string& name, const TReaderProc& readData, const TWriterProc&, bool) {
  // Once a property has taken the value, a later definition with the same name is ignored.
  if (!value_ || taken_ || !form::SameText(name, name_)) return;
  taken_ = true;
  if (!readData) form::ThrowReadError(value_->pos, "property '" + name + "' cannot be read");
  // Gives errors a position even when the class's reader throws before reading anything.
  lastPos_ = value_->pos;
  try {
    readData(*this);
  } catch (const Exception& e) {
    // A class's own reader refuses an item: say where, at the item it read last.
    std::string message = e.Message();
    // A message that already starts with a line position passes through unchanged, so the position
    // isn't added twice.
    if (message.rfind("line ", 0) == 0) throw;
    form::ThrowReadError(lastPos_, "property '" + name + "': " + message);
  }
  if (!cursors_.empty()) form::ThrowReadError(value_->pos, "property '" + name + "': a list was left open");
  if (!consumed_) form::ThrowReadError(value_->pos, "property '" + name + "': the value was not read");
}

void TReader::DefineBinaryProperty(const std::string& name, const TStreamProc& readData, const TStreamProc&, bool) {
  if (!value_ || taken_ || !form::SameText(name, name_)) return;
  taken_ = true;
  if (value_->kind != TValueKind::Binary)
    form::ThrowReadError(value_->pos, "property '" + name + "' expects binary data, found " +
                                          std::string(form::KindName(value_->kind)));
  if (!readData) form::ThrowReadError(value_->pos, "property '" + name + "' cannot be read");
  TMemoryStream stream;
  stream.WriteBuffer(value_->text.data(), value_->text.size());
  // Writing leaves the position at the end, so the stream is rewound before the class reads it.
  stream.SetPosition(0);
  consumed_ = true;
  try {
    readData(stream);
  } catch (const Exception& e) {
    form::ThrowReadError(value_->pos, "property '" + name + "': " + e.Message());
  }
}

// Finds the next item without consuming it: the property's own value while no list is open,
// otherwise the current item of the innermost list.
const TValue& TReader::PeekNext() const {
  if (!value_) throw EReadError("nothing to read: not inside a defined property's reader");
  if (cursors_.empty()) {
    if (consumed_) form::ThrowReadError(value_->pos, "property '" + name_ + "' holds one value only");
    return *value_;
  }
  const Cursor& c = cursors_.back();
  if (c.index >= c.list->items.size()) {
    form::ThrowReadError(c.list->pos, "property '" + name_ + "': read past the end of the list");
  }
  return c.list->items[c.index];
}

const TValue& TReader::Next(TValueKind kind, std::string_view what) {
  const TValue& v = PeekNext();
  if (v.kind != kind)
    form::ThrowReadError(v.pos, "property '" + name_ + "': expected " + std::string(what) + ", found " +
                                    std::string(form::KindName(v.kind)));
  // Consuming happens only after the kind check, so a refused item stays the next one.
  if (cursors_.empty()) {
    consumed_ = true;
  } else {
    ++cursors_.back().index;
  }
  lastPos_ = v.pos;
  return v;
}

form::TValueKind TReader::NextValue() const { return PeekNext().kind; }

void TReader::ReadListBegin() {
  // Next moves the outer position past this list before the inner cursor is pushed, so ReadListEnd
  // only has to pop to continue after it.
  const TValue& list = Next(TValueKind::List, "a list");
  cursors_.push_back(Cursor{&list, 0});
}

bool TReader::EndOfList() const {
  if (cursors_.empty()) throw EReadError("EndOfList outside a list");
  return cursors_.back().index >= cursors_.back().list->items.size();
}

void TReader::ReadListEnd() {
  if (cursors_.empty()) throw EReadError("ReadListEnd without ReadListBegin");
  const Cursor& c = cursors_.back();
  // Closing a list early is an error, reported at the first unread item.
  if (c.index < c.list->items.size())
    form::ThrowReadError(c.list->items[c.index].pos, "property '" + name_ + "': expected the end of the list");
  cursors_.pop_back();
}

int ReadIntegerChecked(const TValue& v, const std::string& name) {
  // The stored integer is 64 bits wide, so 2147483648 is refused here where int has 32 bits,
  // though ReadInt64 returns it.
  if (v.integer < std::numeric_limits<int>::min() || v.integer > std::numeric_limits<int>::max())
    form::ThrowReadError(v.pos, "property '" + name + "': integer out of range");
  return static_cast<int>(v.integer);
}

int TReader::ReadInteger() { return ReadIntegerChecked(Next(TValueKind::Integer, "an integer"), name_); }
int64_t TReader::ReadInt64() { return Next(TValueKind::Integer, "an integer").integer; }

bool TReader::ReadBoolean() {
  // Peeking first lets the error quote the wrong identifier; the item is consumed only once it is
  // known to be True or False.
  const TValue& v = PeekNext();
  bool isTrue = v.kind == TValueKind::Ident && form::SameText(v.text, "True");
  bool isFalse = v.kind == TValueKind::Ident && form::SameText(v.text, "False");
  if (!isTrue && !isFalse)
    form::ThrowReadError(v.pos, "property '" + name_ + "': expected True or False, found " +
                                    (v.kind == TValueKind::Ident ? "'" + v.text + "'" : std::string(form::KindName(v.kind))));
  Next(TValueKind::Ident, "a boolean");
  return isTrue;
}

// Kinds are not converted: an integer item is refused here, so a reader accepting both must ask
// NextValue first.
double TReader::ReadFloat() { return Next(TValueKind::Float, "a float").number; }
Currency TReader::ReadCurrency() { return Currency::FromRaw(Next(TValueKind::Currency, "a currency").integer); }
TDateTime TReader::ReadDate() { return TDateTime(Next(TValueKind::Date, "a date").number); }
std::string TReader::ReadString() { return Next(TValueKind::String, "a string").text; }
std::string TReader::ReadIdent() { return Next(TValueKind::Ident, "an identifier").text; }

}  // namespace vrx
