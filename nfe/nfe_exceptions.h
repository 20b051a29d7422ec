// nfe/nfe_exceptions.h — the exception of the NF-e component, its document list and the NF-e
// family's readers, writers and web-service clients. It descends from the fiscal-document
// core's exception, so one handler for EOrvoDFeException catches the NF-e failures too.
#pragma once
#include <string>

#include "dfe/exceptions.h"

namespace orvo::nfe {

class EOrvoNFeException : public dfe::EOrvoDFeException {
 public:
  using dfe::EOrvoDFeException::EOrvoDFeException;
  ~EOrvoNFeException() override;
};

}  // namespace orvo::nfe
