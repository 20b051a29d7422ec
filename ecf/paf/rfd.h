// ecf/paf/rfd.h — the daily fiscal record file (RFD) of a printer without detailed memory: during
// the day the coupon in progress lives in "cupom.ini" and the coupon, item, document and payment
// lines gather in four pending files, each line with its check text; at the Z reduction, or when
// the movement day changes, the day file is built from them (E00…E21), signed with its EAD record
// and filed in the month's folder.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "ecf/paf/ead.h"
#include "ecf/paf/rfd_layouts.h"
#include "foundation/base.h"

namespace orvo::ecf {

class TOrvoECF;

class EOrvoRFDDirInvalido : public foundation::EOrvoException {
 public:
  using foundation::EOrvoException::EOrvoException;
};
class EOrvoRFDSH_Invalido : public foundation::EOrvoException {
 public:
  using foundation::EOrvoException::EOrvoException;
};
class EOrvoRFDINIIncompleto : public foundation::EOrvoException {
 public:
  using foundation::EOrvoException::EOrvoException;
};

using TOrvoRFDCalcHashLog = std::function<void(const std::string& Linha, std::string& Hash)>;
using TOrvoRFDGetKeyHashLog = std::function<void(std::string& Chave)>;

class TOrvoRFD : public foundation::TOrvoComponent {
 public:
  explicit TOrvoRFD(foundation::TOrvoComponent* AOwner = nullptr);
  ~TOrvoRFD() override;
  void Notification(const foundation::TOrvoComponent* AComponent) override;

  TOrvoECF* ECF() const { return FECF; }
  // Links both ways: the printer component's RFD becomes this one.
  void SetECF(TOrvoECF* AValue);
  bool Ativo() const { return FAtivo; }
  void SetAtivo(bool AValue);
  void Ativar();
  void Desativar();

  // The root folder; "\" read as "/"; refused while active.
  std::string DirRFD();
  void SetDirRFD(const std::string& AValue);
  const std::string& DirECF() const { return FDirECF; }
  const std::string& DirECFLog() const { return FDirECFLog; }
  const std::string& DirECFMes() const { return FDirECFMes; }
  const std::string& ArqRFD() const { return FArqRFD; }
  const std::string& ArqReducaoZ() const { return FArqReducaoZ; }
  std::string ArqINI() const { return FDirECF.empty() ? std::string() : FDirECF + "/OrvoRFD.ini"; }
  std::string ArqRFDID() { return DirRFD().empty() ? std::string() : DirRFD() + "/rfdid.ini"; }
  rtl::TDateTime DiaMov() const { return FDiaMov; }

  bool IgnoraEcfMfd = true;
  TOrvoEADCalc OnCalcEAD;
  TOrvoRFDCalcHashLog OnCalcHashLog;
  TOrvoRFDGetKeyHashLog OnGetKeyHashLog;
  // The key of the signer of the day files.
  void SetOnGetKeyRSA(TOrvoEADGetChave AValue) { FEAD.OnGetChavePrivada = std::move(AValue); }
  TOrvoRFDCupom& Cupom() { return FCupom; }

  // Software house; each stored cut or as digits as the record asks.
  std::string SH_Linha1, SH_Linha2, SH_NumeroAplicativo, SH_NomeAplicativo, SH_RazaoSocial, SH_VersaoAplicativo;
  std::string SH_CNPJ, SH_IE, SH_IM, SH_COO;
  std::string AtoCotepe = "PC5207 01.00.00";
  int32_t ECF_CROAtual = 0;
  std::string ECF_RFDID, ECF_NumSerie;
  rtl::TDateTime ECF_DataHoraSwBasico = 0;
  std::string CONT_RazaoSocial, CONT_CNPJ, CONT_IE, CONT_Endereco;
  int32_t CONT_NumUsuario = -1;
  double CONT_GTCadastro = -1;
  int32_t CONT_CROCadastro = -1;
  rtl::TDateTime CONT_DataHoraCadastro = 0;

  void LerINI();
  void GravarINI();
  std::string AchaRFDID(const std::string& RFDID) { return AchaRFDIDEm(ArqRFDID(), RFDID); }
  std::string NomeArqRFD(rtl::TDateTime DtMov) const;

  // Entry points the printer component calls after the printer did the operation.
  void VerificaParametros();
  void AbreCupom();
  void VendeItem(const std::string& Codigo, const std::string& Descricao, double Qtd, double ValorUnitario,
                 const std::string& Unidade, double ValorDescAcres, const std::string& Aliquota);
  void CancelaItemVendido(int32_t NumItem);
  void SubTotalizaCupom(double DescontoAcrescimo);
  void EfetuaPagamento(const std::string& DescricaoFormaPagto, double Valor);
  void FechaCupom();
  void CancelaCupom(int32_t COO);
  void Documento(const std::string& Denominacao);
  void ReducaoZ(const std::string& DadosReducaoZ);

 private:
  // The fields cut and filtered as the records want them.
  void Normalizar();
  void SetDiaMov(rtl::TDateTime AValue);
  void VerificaNovoDia();
  void RecuperarReducaoZ();
  void CriarPasta(const std::string& pasta) const;
  std::string Hash(const std::string& linha) const;
  void GravarLinhaPendente(const std::string& arquivo, const std::string& linha) const;
  std::string LinhaValida(const std::string& linhaComHash, bool& valida) const;
  void CarregarCupom();
  void SalvarCupom();
  void FecharCupomPendente();
  void GerarArquivoRFD();
  std::string ArqCupom() const { return FDirECFLog + "/cupom.ini"; }

  TOrvoECF* FECF = nullptr;
  bool FAtivo = false;
  std::string FDirRFD;
  std::string FDirECF, FDirECFLog, FDirECFMes, FArqRFD, FArqReducaoZ;
  rtl::TDateTime FDiaMov = 0;
  TOrvoRFDCupom FCupom;
  TOrvoEAD FEAD;
};

}  // namespace orvo::ecf
