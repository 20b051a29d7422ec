// devices/internal/port_drivers.h — the port drivers of the device component, one per kind
// of port the port text can choose.
#pragma once
#include <memory>
#include <string>

#include "devices/device.h"

namespace orvo::devices::internal {

class PortDriver {
 public:
  explicit PortDriver(TOrvoDevice& device) : device_(device) {}
  virtual ~PortDriver() = default;
  PortDriver(const PortDriver&) = delete;
  PortDriver& operator=(const PortDriver&) = delete;

  // Opens the port the device's port text names; raises when it cannot.
  virtual void Open() = 0;
  // Closes the port; what a port keeps until then (a raw job) goes out here.
  virtual void Close() = 0;
  virtual void Send(const std::string& bytes) = 0;
  // count > 0: exactly that many bytes; else up to the terminator when given; else what arrives.
  virtual std::string Read(int timeout_ms, int count, const std::string& terminator) = 0;
  virtual void Purge() {}
  virtual bool OnLine(int timeout_ms) = 0;

 protected:
  [[noreturn]] void Raise(const std::string& message) const { device_.DoException(message); }
  TOrvoDevice& device_;
};

std::unique_ptr<PortDriver> MakePortDriver(TOrvoDeviceType type, TOrvoDevice& device);

}  // namespace orvo::devices::internal
