#pragma once
// The root of the framework's object model: TObject (class name), TPersistent (copying
// between objects, custom stream properties).
#include <functional>
#include <string>

namespace vrx {

class TFiler;  // framework/streaming

// The root of the object model: every object knows its class name.
class TObject {
 public:
  virtual ~TObject() = default;
  // The class's unqualified name ("TVRXChart"), taken from the most-derived type.
  virtual std::string ClassName() const;
};

// The framework's event with a sender.
using TNotifyEvent = std::function<void(TObject* sender)>;

// An object that can be copied from another (Assign) and kept in form streams.
class TPersistent : public TObject {
 public:
  // Copies `source` into this object. The default hands over to source->AssignTo(this),
  // which fails with EConvertError "Cannot assign a <source class> to a <this class>.".
  virtual void Assign(const TPersistent* source);
  // The object this one belongs to, if any (for names and change reports).
  virtual TPersistent* GetOwner() const { return nullptr; }
  // Adds custom properties to a form stream (reader and writer of their own).
  virtual void DefineProperties(TFiler* filer);

 protected:
  virtual void AssignTo(TPersistent* dest) const;
};

}  // namespace vrx
