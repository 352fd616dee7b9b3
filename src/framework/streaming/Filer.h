#pragma once
// Filers: what a class sees of a form stream in DefineProperties. A class adds custom
// properties with a reader and a writer of its own:
//
//   void TMyValues::DefineProperties(TFiler* filer) {
//     TPersistent::DefineProperties(filer);
//     filer->DefineProperty("FValues",
//         [this](TReader& r) { r.ReadListBegin(); while (!r.EndOfList()) Add(r.ReadFloat()); r.ReadListEnd(); },
//         [this](TWriter& w) { w.WriteListBegin(); for (double v : values_) w.WriteFloat(v); w.WriteListEnd(); },
//         !values_.empty());
//   }
//
// A defined property holds exactly one value: a single item or one list (lists may nest).
// Reading an item of another kind than the one asked for throws EReadError with the item's
// line and column; so does a list left with unread items. An exception the class's reader
// throws itself becomes an EReadError at the item it read last.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/classes/Persistent.h"
#include "framework/core/Currency.h"
#include "framework/core/DateTime.h"
#include "framework/streaming/FormText.h"

namespace vrx {

class TComponent;
class TReader;
class TStream;
class TWriter;

using TReaderProc = std::function<void(TReader&)>;
using TWriterProc = std::function<void(TWriter&)>;
using TStreamProc = std::function<void(TStream&)>;

// What a class sees of a form stream in DefineProperties: where it adds properties of its own.
class TFiler {
 public:
  virtual ~TFiler() = default;
  // Adds a custom property. The writer calls `writeData` when `hasData` is true; the reader
  // calls `readData` when the stream holds a property of that name (ignoring ASCII case).
  virtual void DefineProperty(const std::string& name, const TReaderProc& readData, const TWriterProc& writeData,
                              bool hasData) = 0;
  // A custom property of raw bytes, written as { hex }: the procedures get a memory stream
  // (positioned at its start for reading).
  virtual void DefineBinaryProperty(const std::string& name, const TStreamProc& readData,
                                    const TStreamProc& writeData, bool hasData) = 0;
  // The root component of the stream (null for a lone persistent object).
  TComponent* Root() const { return root_; }

 protected:
  TComponent* root_ = nullptr;
};

// The filer writing a form stream: a defined property's values.
class TWriter : public TFiler {
 public:
  void DefineProperty(const std::string& name, const TReaderProc& readData, const TWriterProc& writeData,
                      bool hasData) override;
  void DefineBinaryProperty(const std::string& name, const TStreamProc& readData, const TStreamProc& writeData,
                            bool hasData) override;

  void WriteListBegin();
  void WriteListEnd();
  void WriteInteger(int64_t value);
  void WriteBoolean(bool value);
  void WriteFloat(double value);
  void WriteCurrency(Currency value);
  void WriteDate(TDateTime value);
  void WriteString(const std::string& value);
  void WriteIdent(const std::string& value);

  // Used by the form writer: collects the defined properties of one object.
  explicit TWriter(TComponent* root) { root_ = root; }
  std::vector<form::TPropertyNode> TakeProperties() { return std::move(out_); }

 private:
  void Add(form::TValue value);
  std::vector<form::TValue> stack_;  // open lists
  std::vector<form::TValue> top_;    // values written at the top level of the current property
  std::vector<form::TPropertyNode> out_;
  bool writing_ = false;
};

// The filer reading a form stream: a defined property's values.
class TReader : public TFiler {
 public:
  void DefineProperty(const std::string& name, const TReaderProc& readData, const TWriterProc& writeData,
                      bool hasData) override;
  void DefineBinaryProperty(const std::string& name, const TStreamProc& readData, const TStreamProc& writeData,
                            bool hasData) override;

  void ReadListBegin();
  // True when the open list has no more items.
  bool EndOfList() const;
  void ReadListEnd();
  int ReadInteger();
  int64_t ReadInt64();
  bool ReadBoolean();
  double ReadFloat();
  Currency ReadCurrency();
  TDateTime ReadDate();
  std::string ReadString();
  std::string ReadIdent();
  // The kind of the next item (for readers that accept several).
  form::TValueKind NextValue() const;

  // Used by the form reader: offers one stream property to an object's DefineProperties.
  explicit TReader(TComponent* root) { root_ = root; }
  // Returns whether a defined property of that name took the value.
  bool ReadDefined(TPersistent& obj, const std::string& name, const form::TValue& value);

 private:
  const form::TValue& Next(form::TValueKind kind, std::string_view what);
  const form::TValue& PeekNext() const;
  struct Cursor {
    const form::TValue* list;
    size_t index;
  };
  std::string name_;                 // the property being offered
  const form::TValue* value_ = nullptr;
  bool taken_ = false;               // a DefineProperty matched
  bool consumed_ = false;            // the top-level value was read
  form::TTextPos lastPos_;           // of the item read last, for errors of the class's reader
  std::vector<Cursor> cursors_;
};

}  // namespace vrx
