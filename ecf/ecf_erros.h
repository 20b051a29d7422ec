// ecf/ecf_erros.h — the exceptions of the fiscal printer layer (message text only): the
// component, its drivers and the tables they keep all raise these.
#pragma once
#include "foundation/base.h"

namespace orvo::ecf {

class EOrvoECFErro : public foundation::EOrvoException {
 public:
  using foundation::EOrvoException::EOrvoException;
};
class EOrvoECFCMDInvalido : public EOrvoECFErro {
 public:
  using EOrvoECFErro::EOrvoECFErro;
};
class EOrvoECFSemResposta : public EOrvoECFErro {
 public:
  using EOrvoECFErro::EOrvoECFErro;
};
// The program's stop ending an exchange with the printer (kMsgEsperaInterrompida): it is never
// tried again nor folded into another error; it goes to the caller as it is.
class EOrvoECFEsperaInterrompida : public EOrvoECFSemResposta {
 public:
  using EOrvoECFSemResposta::EOrvoECFSemResposta;
};
class EOrvoECFSemPapel : public EOrvoECFErro {
 public:
  using EOrvoECFErro::EOrvoECFErro;
};
class EOrvoECFTimeOut : public EOrvoECFErro {
 public:
  using EOrvoECFErro::EOrvoECFErro;
};
class EOrvoECFNaoInicializado : public EOrvoECFErro {
 public:
  using EOrvoECFErro::EOrvoECFErro;
};
class EOrvoECFOcupado : public EOrvoECFErro {
 public:
  using EOrvoECFErro::EOrvoECFErro;
};
// An answer the printer gave whose content does not read (a counter that is no number): told
// apart from a printer that gives no answer, so that a reading which may do without a figure the
// printer lacks never takes a garbled one for a missing one.
class EOrvoECFRespostaIlegivel : public EOrvoECFErro {
 public:
  using EOrvoECFErro::EOrvoECFErro;
};

}  // namespace orvo::ecf
