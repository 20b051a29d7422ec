// mdfe/mdfe_exceptions.h — the exception of the MDF-e component: a document it cannot handle.
#pragma once
#include "dfe/exceptions.h"

namespace orvo::mdfe {

class EOrvoMDFeException : public dfe::EOrvoDFeException {
 public:
  using dfe::EOrvoDFeException::EOrvoDFeException;
};

// The DAMDFE refuses the manifest: its observation does not fit the box even in the smallest font.
class EOrvoMDFeObservacaoDemais : public EOrvoMDFeException {
 public:
  using EOrvoMDFeException::EOrvoMDFeException;
};

}  // namespace orvo::mdfe
