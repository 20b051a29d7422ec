// ecf/paf/aac.h — the point-of-sale program's auxiliary ciphered file: the software house, the
// PAF's identification and configuration, the store's authorised fiscal printers with each one's
// last grand total, the digest of the list of authenticated files and free parameter lines. The
// content is INI text closed by a "CRC:" line; the application ciphers it through its events, or
// the built-in keyed scramble runs with the key the application supplies. No key is kept here.
#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <string>

#include "ecf/paf/aac_ecf.h"
#include "ecf/paf_registros.h"
#include "foundation/base.h"
#include "platform/rtl/string_list.h"

namespace orvo::ecf {

// What tells one version of the auxiliary file on disk from another.
struct TVersaoArquivoAAC {
  struct timespec Escrita {};
  ino_t Inode = 0;
  off_t Tamanho = 0;
};

class EOrvoAAC_ArqNaoEncontrado : public EOrvoAAC {
 public:
  using EOrvoAAC::EOrvoAAC;
};
class EOrvoAAC_SemNomeArquivo : public EOrvoAAC {
 public:
  using EOrvoAAC::EOrvoAAC;
};
class EOrvoAAC_SemChave : public EOrvoAAC {
 public:
  using EOrvoAAC::EOrvoAAC;
};
class EOrvoAAC_SemResposta : public EOrvoAAC {
 public:
  using EOrvoAAC::EOrvoAAC;
};
class EOrvoAAC_ArquivoInvalido : public EOrvoAAC {
 public:
  using EOrvoAAC::EOrvoAAC;
};

using TOrvoAACOnCrypt = std::function<void(const std::string& ConteudoArquivo, std::string& Resposta)>;
using TOrvoAACOnDeCrypt = std::function<void(const std::string& ConteudoCriptografado, std::string& Resposta)>;
using TOrvoAACGetChave = std::function<void(std::string& Chave)>;
using TOrvoAACAntesArquivo = std::function<void(bool& Continua)>;
using TOrvoAACOnVerificarRecomporValorGT = std::function<void(const std::string& NumSerie, double& ValorGT)>;
using TOrvoAACOnVerificarRecomporNumSerie =
    std::function<void(const std::string& NumSerie, double ValorGT, int32_t& CRO, int32_t& CNI)>;

class TOrvoAAC : public foundation::TOrvoComponent, public IArquivoAuxiliarECF {
 public:
  explicit TOrvoAAC(foundation::TOrvoComponent* AOwner = nullptr);
  ~TOrvoAAC() override;

  std::string ArqLOG;
  bool CriarBAK = true;
  bool EfetuarFlush = true;
  bool GravarDadosPAF = true;
  bool GravarDadosSH = true;
  bool GravarTodosECFs = true;
  bool GravarConfigApp = true;
  std::string NomeArquivoAux;
  TOrvoAACAntesArquivo OnAntesAbrirArquivo, OnAntesGravarArquivo;
  TOrvoAACOnCrypt OnCrypt;
  TOrvoAACOnDeCrypt OnDeCrypt;
  std::function<void()> OnDepoisAbrirArquivo, OnDepoisGravarArquivo;
  TOrvoAACGetChave OnGetChave;
  TOrvoAACOnVerificarRecomporNumSerie VerificarRecomporNumSerie;
  TOrvoAACOnVerificarRecomporValorGT VerificarRecomporValorGT;
  rtl::TStringList Params;
  TOrvoECFIdentificacaoPAF IdentPAF;
  TOrvoECFIdentificacaoPAF* IdentificacaoPAF() override { return &IdentPAF; }

  // The key of the built-in scramble, asked of OnGetChave each time.
  std::string Chave() const;
  // The file's last-write date-time when it was last opened or saved; 0 when not loaded or invalid.
  rtl::TDateTime DtHrArquivo() const { return FDtHrArquivo; }
  bool ArquivoInvalido() const { return FDtHrArquivo <= 0; }
  // NomeArquivoAux with "\" read as "/", in the program's folder when it names none.
  std::string NomeCompleto() const;

  void AbrirArquivo();
  void SalvarArquivo();
  void VerificaReCarregarArquivo() override;
  TOrvoAACECF* AchaECF(const std::string& NumSerie);
  int AchaIndiceECF(const std::string& NumeroSerie) override;
  // 0 accepted, -1 serial number not found, -2 the grand total differs (ValorGT then holds the
  // stored one).
  int VerificarGTECF(const std::string& NumeroSerie, double& ValorGT) override;
  void AtualizarValorGT(const std::string& NumeroSerie, double ValorGT) override;
  void AtualizarMD5(const std::string& AMD5);

 private:
  void GravaLog(const std::string& Mensagem) const;
  std::string MontarTexto() const;
  rtl::TDateTime FDtHrArquivo = 0;
  TVersaoArquivoAAC FMTime;
};

}  // namespace orvo::ecf
