// nfe/danfe_nfe_classes.h — the bases of the NF-e DANFE report forms and of the NFC-e
// receipt report forms: their options, and the texts only these printouts carry (an item's
// specific details, referenced documents, contingency and protocol notices, payments, the
// block of additional information, the receipt's payment lines).
#pragma once
#include <string>

#include "nfe/danfe_report.h"

namespace orvo::nfe {

struct TpagCollectionItem;

enum class TDetVeiculo : std::uint8_t {
  dv_tpOp, dv_chassi, dv_cCor, dv_xCor, dv_pot, dv_cilin, dv_pesoL, dv_pesoB, dv_nSerie, dv_tpComb, dv_nMotor,
  dv_CMT, dv_dist, dv_anoMod, dv_anoFab, dv_tpPint, dv_tpVeic, dv_espVeic, dv_VIN, dv_condVeic, dv_cMod,
  dv_cCorDENATRAN, dv_lota, dv_tpRest
};
enum class TDetMedicamento : std::uint8_t { dm_nLote, dm_qLote, dm_dFab, dm_dVal, dm_vPMC };
enum class TDetArmamento : std::uint8_t { da_tpArma, da_nSerie, da_nCano, da_descr };
enum class TDetCombustivel : std::uint8_t {
  dc_cProdANP, dc_CODIF, dc_qTemp, dc_UFCons, dc_CIDE, dc_qBCProd, dc_vAliqProd, dc_vCIDE
};
enum class TDetRastro : std::uint8_t { dr_nLote, dr_qLote, dr_dFab, dr_dVal, dr_cAgreg };
using TDetVeiculos = rtl::EnumSet<TDetVeiculo>;
using TDetMedicamentos = rtl::EnumSet<TDetMedicamento>;
using TDetArmamentos = rtl::EnumSet<TDetArmamento>;
using TDetCombustiveis = rtl::EnumSet<TDetCombustivel>;
using TDetRastros = rtl::EnumSet<TDetRastro>;

enum class TDescricaoPagamento : std::uint8_t { icaTipo, icaBandeira, icaAutorizacao };
using TDescricaoPagamentos = rtl::EnumSet<TDescricaoPagamento>;

class TOrvoNFeDANFEClass : public TOrvoDFeDANFeReport {
 public:
  explicit TOrvoNFeDANFEClass(foundation::TOrvoComponent* AOwner = nullptr);
  std::string ClassName() const override { return "TOrvoNFeDANFEClass"; }

  TImprimirUnidQtdeValor ImprimeValor = TImprimirUnidQtdeValor::iuComercial;
  bool ImprimeDescPorPercentual = false;
  bool ImprimeDetalhamentoEspecifico = true;
  TqzdImprimeDescAcrescItem ImprimeDescAcrescItem = TqzdImprimeDescAcrescItem::idaiSempre;
  dfe::TPosRecibo PosCanhoto = dfe::TPosRecibo::prCabecalho;
  dfe::TPosReciboLayout PosCanhotoLayout = dfe::TPosReciboLayout::prlPadrao;
  bool ExibeResumoCanhoto = true;
  std::string TextoResumoCanhoto;
  bool ExibeCampoFatura = true;
  bool ExibeDadosISSQN = false;
  bool ExibeDadosDocReferenciados = true;
  bool ExibeDadosInscricaoSuframa = true;
  TDetVeiculos DetVeiculos{TDetVeiculo::dv_chassi, TDetVeiculo::dv_xCor,   TDetVeiculo::dv_nSerie,
                           TDetVeiculo::dv_tpComb, TDetVeiculo::dv_nMotor, TDetVeiculo::dv_anoMod,
                           TDetVeiculo::dv_anoFab};
  TDetMedicamentos DetMedicamentos{TDetMedicamento::dm_nLote, TDetMedicamento::dm_qLote, TDetMedicamento::dm_dFab,
                                   TDetMedicamento::dm_dVal, TDetMedicamento::dm_vPMC};
  TDetArmamentos DetArmamentos{TDetArmamento::da_tpArma, TDetArmamento::da_nSerie, TDetArmamento::da_nCano,
                               TDetArmamento::da_descr};
  TDetCombustiveis DetCombustiveis{TDetCombustivel::dc_cProdANP, TDetCombustivel::dc_CODIF,
                                   TDetCombustivel::dc_qTemp,    TDetCombustivel::dc_UFCons,
                                   TDetCombustivel::dc_CIDE,     TDetCombustivel::dc_qBCProd,
                                   TDetCombustivel::dc_vAliqProd, TDetCombustivel::dc_vCIDE};
  TDetRastros DetRastros{TDetRastro::dr_nLote, TDetRastro::dr_qLote, TDetRastro::dr_dFab, TDetRastro::dr_dVal,
                         TDetRastro::dr_cAgreg};
  bool ExpandirDadosAdicionaisAuto = false;
  TqzdInformacoesDePagamento ExibeCampoDePagamento = TqzdInformacoesDePagamento::eipNunca;
  bool Etiqueta = false;
  bool FormatarNumeroDocumento = true;
  bool ExibeCampoDuplicata = true;
  bool LogoemCima = false;

  // Base of the approximate-tax percentage. Any kind but ptPersonalizado sets the fixed
  // percentage to 0; the fixed percentage is kept only while the kind is ptPersonalizado.
  TqzdPercentualTributos TributosPercentual() const { return FTributosPercentual; }
  void SetTributosPercentual(TqzdPercentualTributos AValue);
  double TributosPercentualPersonalizado() const { return FTributosPercentualPersonalizado; }
  void SetTributosPercentualPersonalizado(double AValue);

  // The base text, the approximate taxes and, with ImprimeDetalhamentoEspecifico, the
  // vehicle, medicine, batch, weapon and fuel details.
  std::string ManterinfAdProd(const TNFe& aNFE, int inItem) override;
  virtual std::string ManterVeiculos(const TNFe& aNFE, int inItem);
  virtual std::string ManterMedicamentos(const TNFe& aNFE, int inItem);
  virtual std::string ManterArma(const TNFe& aNFE, int inItem);
  virtual std::string ManterCombustivel(const TNFe& aNFE, int inItem);
  virtual std::string ManterRastro(const TNFe& aNFE, int inItem);
  // The discount, or with ImprimeDescPorPercentual its percentage of the item's gross value.
  virtual double ManterVDesc(rtl::Currency dvDesc, double dVUnCom, double dQCom);
  virtual std::string ManterDocreferenciados(const TNFe& aNFE);
  virtual std::string ManterContingencia(const TNFe& aNFE);
  virtual double ManterVTribPerc(double dVTotTrib, double dVProd, double dVNF);
  virtual std::string ManterValAprox(const TNFe& aNFE, int inItem);

  // Whether the item discount column is printed for a discount of Value.
  bool ManterColunaDesconto(double Value) const;
  std::string ManterProtocolo(const TNFe& aNFE);
  std::string ManterSuframa(const TNFe& aNFE);
  std::string ManterPagamentos(const TNFe& aNFE);
  // Every part of the additional information, each line-break mark turned into CR LF.
  std::string ManterInformacoesDadosAdicionais(const TNFe& aNFE);

 private:
  TqzdPercentualTributos FTributosPercentual = TqzdPercentualTributos::ptValorProdutos;
  double FTributosPercentualPersonalizado = 0;
};

class TOrvoNFeDANFCEClass : public TOrvoDFeDANFeReport {
 public:
  explicit TOrvoNFeDANFCEClass(foundation::TOrvoComponent* AOwner = nullptr);
  std::string ClassName() const override { return "TOrvoNFeDANFCEClass"; }

  int LarguraBobina = 302;
  bool ImprimeDescAcrescItem = true;
  bool ImprimeItens = true;
  bool ImprimeQRCodeLateral = false;
  bool ImprimeLogoLateral = false;
  int EspacoFinal = 38;
  TDescricaoPagamentos DescricaoPagamentos{TDescricaoPagamento::icaTipo, TDescricaoPagamento::icaBandeira};
  bool FormatarNumeroDocumento = true;

  rtl::Currency vTroco;
  bool ViaConsumidor = false;

  // Setting one of the two on clears the other.
  bool ImprimeEmUmaLinha() const { return FImprimeEmUmaLinha; }
  void SetImprimeEmUmaLinha(bool AValue);
  bool ImprimeEmDuasLinhas() const { return FImprimeEmDuasLinhas; }
  void SetImprimeEmDuasLinhas(bool AValue);

  // The payment line: means, brand and authorisation as DescricaoPagamentos asks.
  virtual std::string ManterDescricaoPagamentos(const TpagCollectionItem& aPagto);

 private:
  bool FImprimeEmUmaLinha = false;
  bool FImprimeEmDuasLinhas = false;
};

}  // namespace orvo::nfe
