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

}  // namespace orvo::ecf
