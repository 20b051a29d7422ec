#include "nfe/danfe_nfe_classes.h"

#include "foundation/documents/mascaras.h"
#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "dfe/dfe_util.h"
#include "nfe/model/nfe_classes.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfe {

namespace {

constexpr const char* kCRLF = "\r\n";

bool PosicaoValida(const TNFe& nfe, int item) { return item >= 0 && item < nfe.Det.Count(); }

std::string Dinheiro(rtl::Currency valor) { return foundation::FormatarNumeroBrasil(valor.ToDouble()); }
std::string TresDecimais(rtl::Currency valor) { return foundation::FormatarNumeroBrasil(valor.ToDouble(), ",0.000"); }
std::string QuatroDecimais(rtl::Currency valor) {
  return foundation::FormatarNumeroBrasil(valor.ToDouble(), ",0.0000");
}

// Adds one entry to a list of labelled entries: the first entry brings its label, a later
// one its label only when the text does not hold it yet; entries are separated by ", ".
void JuntarEntrada(std::string& texto, const std::string& rotulo, const std::string& valor, bool parenteses) {
  if (texto.empty())
    texto = rotulo;
  else if (texto.find(rotulo) != std::string::npos)
    texto += ", ";
  else
    texto += ", " + rotulo;
  texto += parenteses ? "(" + valor + ")" : valor;
}

// The label of a referenced access key by its model digits (positions 21 and 22).
std::string RotuloDaChave(const std::string& chave) {
  const std::string modelo = chave.size() >= 22 ? chave.substr(20, 2) : std::string();
  if (modelo == "59") return "CFe-SAT Ref.:";
  if (modelo == "65") return "NFCe Ref.:";
  return "NFe Ref.:";
}

}  // namespace

// ===== NF-e DANFE ===============================================================================

TOrvoNFeDANFEClass::TOrvoNFeDANFEClass(foundation::TOrvoComponent* AOwner) : TOrvoDFeDANFeReport(AOwner) {}

void TOrvoNFeDANFEClass::SetTributosPercentual(TqzdPercentualTributos AValue) {
  FTributosPercentual = AValue;
  if (AValue != TqzdPercentualTributos::ptPersonalizado) FTributosPercentualPersonalizado = 0;
}

void TOrvoNFeDANFEClass::SetTributosPercentualPersonalizado(double AValue) {
  FTributosPercentualPersonalizado = FTributosPercentual == TqzdPercentualTributos::ptPersonalizado ? AValue : 0;
}

std::string TOrvoNFeDANFEClass::ManterinfAdProd(const TNFe& aNFE, int inItem) {
  std::string texto = TOrvoDFeDANFeReport::ManterinfAdProd(aNFE, inItem) + ManterValAprox(aNFE, inItem);
  if (ImprimeDetalhamentoEspecifico) {
    texto += ManterVeiculos(aNFE, inItem);
    texto += ManterMedicamentos(aNFE, inItem);
    texto += ManterRastro(aNFE, inItem);
    texto += ManterArma(aNFE, inItem);
    texto += ManterCombustivel(aNFE, inItem);
  }
  return texto;
}

std::string TOrvoNFeDANFEClass::ManterValAprox(const TNFe& aNFE, int inItem) {
  if (!ExibeTotalTributosItem || !PosicaoValida(aNFE, inItem)) return "";
  const TDetCollectionItem& det = *aNFE.Det[inItem];
  const rtl::Currency vTotTrib = det.Imposto.vTotTrib;
  if (vTotTrib == rtl::Currency()) return "";
  std::string texto = SeparadorDetalhamentos() + "Val Aprox Tributos: " + Dinheiro(vTotTrib);
  const TProd& prod = det.Prod;
  const rtl::Currency base =
      FTributosPercentual == TqzdPercentualTributos::ptValorNF
          ? prod.vProd + prod.vFrete + prod.vOutro + prod.vSeg + det.Imposto.IPI.vIPI + det.Imposto.ICMS.vICMSST
          : prod.vProd;
  if (base != rtl::Currency())
    texto += " (" + foundation::FormatarNumeroBrasil(vTotTrib.ToDouble() * 100 / base.ToDouble()) + "%)";
  return texto;
}

std::string TOrvoNFeDANFEClass::ManterVeiculos(const TNFe& aNFE, int inItem) {
  if (!PosicaoValida(aNFE, inItem)) return "";
  const TveicProd& v = aNFE.Det[inItem]->Prod.veicProd;
  if (v.chassi.empty()) return "";
  const std::string S = SeparadorDetalhamentos();
  struct Linha {
    TDetVeiculo membro;
    const char* rotulo;
    std::string valor;
  };
  const Linha linhas[] = {
      {TDetVeiculo::dv_tpOp, "TIPO DA OPERAÇÃO: ", TpOPToDescription(v.tpOP)},
      {TDetVeiculo::dv_chassi, "CHASSI: ", v.chassi},
      {TDetVeiculo::dv_cCor, "CÓDIGO DA COR: ", v.cCor},
      {TDetVeiculo::dv_xCor, "NOME DA COR: ", v.xCor},
      {TDetVeiculo::dv_pot, "POTÊNCIA DO MOTOR: ", v.pot},
      {TDetVeiculo::dv_cilin, "CILINDRADAS: ", v.Cilin},
      {TDetVeiculo::dv_pesoL, "PESO LÍQUIDO: ", v.pesoL},
      {TDetVeiculo::dv_pesoB, "PESO BRUTO: ", v.pesoB},
      {TDetVeiculo::dv_nSerie, "NÚMERO DE SÉRIE: ", v.nSerie},
      {TDetVeiculo::dv_tpComb, "COMBUSTÍVEL: ", TpCombToDescription(v.tpComb)},
      {TDetVeiculo::dv_nMotor, "NÚMERO DO MOTOR: ", v.nMotor},
      {TDetVeiculo::dv_CMT, "CAP. MÁX. TRAÇÃO: ", v.CMT},
      {TDetVeiculo::dv_dist, "DISTÂNCIA ENTRE EIXOS: ", v.dist},
      {TDetVeiculo::dv_anoMod, "ANO DO MODELO: ", std::to_string(v.anoMod)},
      {TDetVeiculo::dv_anoFab, "ANO DE FABRICAÇÃO: ", std::to_string(v.anoFab)},
      {TDetVeiculo::dv_tpPint, "TIPO DE PINTURA: ", v.tpPint},
      {TDetVeiculo::dv_tpVeic, "TIPO DE VEÍCULO: ", TpVeicToDescription(v.tpVeic)},
      {TDetVeiculo::dv_espVeic, "ESPÉCIE DO VEÍCULO: ", EspVeicToDescription(v.espVeic)},
      {TDetVeiculo::dv_VIN, "VIN (CHASSI): ", VINToDescription(v.VIN)},
      {TDetVeiculo::dv_condVeic, "CONDIÇÃO DO VEÍCULO: ", CondVeicToDescription(v.condVeic)},
      {TDetVeiculo::dv_cMod, "CÓDIGO MARCA MODELO: ", v.cMod},
      {TDetVeiculo::dv_cCorDENATRAN, "CÓDIGO COR DENATRAN: ", CCorDENATRANToDescription(v.cCorDENATRAN)},
      {TDetVeiculo::dv_lota, "CAPACIDADE MÁXIMA DE LOTAÇÃO: ", std::to_string(v.lota)},
      {TDetVeiculo::dv_tpRest, "RESTRIÇÃO: ", TpRestToDescription(v.tpRest)},
  };
  std::string texto = S;
  for (const Linha& l : linhas)
    if (DetVeiculos.Contains(l.membro)) texto += l.rotulo + l.valor + S;
  return texto;
}

std::string TOrvoNFeDANFEClass::ManterMedicamentos(const TNFe& aNFE, int inItem) {
  if (!PosicaoValida(aNFE, inItem)) return "";
  const TMedCollection& meds = aNFE.Det[inItem]->Prod.med;
  if (meds.Count() == 0) return "";
  const std::string S = SeparadorDetalhamentos();
  const bool layout400 = aNFE.infNFe.Versao >= 4.0;
  std::string texto = S;
  for (int i = 0; i < meds.Count(); ++i) {
    const TMedCollectionItem& m = *meds[i];
    if (layout400) {
      texto += "Registro ANVISA " + m.cProdANVISA + S;
    } else {
      if (DetMedicamentos.Contains(TDetMedicamento::dm_nLote)) texto += "LOTE: " + m.nLote + S;
      if (DetMedicamentos.Contains(TDetMedicamento::dm_qLote)) texto += "QTD: " + TresDecimais(m.qLote) + S;
      if (DetMedicamentos.Contains(TDetMedicamento::dm_dFab)) texto += "FAB: " + rtl::DateToStr(m.dFab) + S;
      if (DetMedicamentos.Contains(TDetMedicamento::dm_dVal)) texto += "VAL: " + rtl::DateToStr(m.dVal) + S;
    }
    if (DetMedicamentos.Contains(TDetMedicamento::dm_vPMC) && m.vPMC > rtl::Currency())
      texto += "PMC: R$" + Dinheiro(m.vPMC) + S;
  }
  return texto;
}

std::string TOrvoNFeDANFEClass::ManterRastro(const TNFe& aNFE, int inItem) {
  if (DetRastros.Empty() || !PosicaoValida(aNFE, inItem)) return "";
  const TRastroCollection& lotes = aNFE.Det[inItem]->Prod.rastro;
  if (lotes.Count() == 0) return "";
  const std::string S = SeparadorDetalhamentos();
  std::string texto = S;
  for (int i = 0; i < lotes.Count(); ++i) {
    const TRastroCollectionItem& r = *lotes[i];
    if (DetRastros.Contains(TDetRastro::dr_nLote)) texto += "LOTE: " + r.nLote + S;
    if (DetRastros.Contains(TDetRastro::dr_qLote)) texto += "QTD: " + TresDecimais(r.qLote) + S;
    if (DetRastros.Contains(TDetRastro::dr_dFab)) texto += "FAB: " + foundation::DataParaTexto(r.dFab) + S;
    if (DetRastros.Contains(TDetRastro::dr_dVal)) texto += "VAL: " + foundation::DataParaTexto(r.dVal) + S;
    if (DetRastros.Contains(TDetRastro::dr_cAgreg) && !r.cAgreg.empty()) texto += "C.AGREGAÇÃO: " + r.cAgreg + S;
  }
  return texto;
}

std::string TOrvoNFeDANFEClass::ManterArma(const TNFe& aNFE, int inItem) {
  if (!PosicaoValida(aNFE, inItem)) return "";
  const TArmaCollection& armas = aNFE.Det[inItem]->Prod.arma;
  if (armas.Count() == 0) return "";
  const std::string S = SeparadorDetalhamentos();
  std::string texto = S;
  for (int i = 0; i < armas.Count(); ++i) {
    const TArmaCollectionItem& a = *armas[i];
    if (DetArmamentos.Contains(TDetArmamento::da_tpArma)) texto += "TIPO DE ARMA: " + TpArmaToDescription(a.tpArma) + S;
    if (DetArmamentos.Contains(TDetArmamento::da_nSerie)) texto += "No. SÉRIE ARMA: " + a.nSerie + S;
    if (DetArmamentos.Contains(TDetArmamento::da_nCano)) texto += "No. SÉRIE CANO: " + a.nCano + S;
    if (DetArmamentos.Contains(TDetArmamento::da_descr)) texto += "DESCRIÇÃO ARMA: " + a.descr + S;
  }
  return texto;
}

std::string TOrvoNFeDANFEClass::ManterCombustivel(const TNFe& aNFE, int inItem) {
  if (!PosicaoValida(aNFE, inItem)) return "";
  const TComb& c = aNFE.Det[inItem]->Prod.comb;
  if (c.cProdANP <= 0) return "";
  const std::string S = SeparadorDetalhamentos();
  const rtl::Currency zero;
  std::string texto = S;
  if (DetCombustiveis.Contains(TDetCombustivel::dc_cProdANP))
    texto += "CÓD. PRODUTO ANP: " + std::to_string(c.cProdANP) + S;
  if (DetCombustiveis.Contains(TDetCombustivel::dc_CODIF) && !c.CODIF.empty())
    texto += "AUTORIZAÇÃO/CODIF: " + c.CODIF + S;
  if (DetCombustiveis.Contains(TDetCombustivel::dc_qTemp) && c.qTemp > zero)
    texto += "QTD. FATURADA TEMP. AMBIENTE: " + QuatroDecimais(c.qTemp) + S;
  if (DetCombustiveis.Contains(TDetCombustivel::dc_UFCons)) texto += "UF DE CONSUMO: " + c.UFcons + S;
  if (c.CIDE.qBCProd > zero) {
    if (DetCombustiveis.Contains(TDetCombustivel::dc_qBCProd))
      texto += "BASE DE CÁLCULO CIDE: " + QuatroDecimais(c.CIDE.qBCProd) + S;
    if (DetCombustiveis.Contains(TDetCombustivel::dc_vAliqProd))
      texto += "ALÍQUOTA CIDE: " + QuatroDecimais(c.CIDE.vAliqProd) + S;
    if (DetCombustiveis.Contains(TDetCombustivel::dc_vCIDE)) texto += "VALOR CIDE: " + Dinheiro(c.CIDE.vCIDE) + S;
  }
  // The pump reading is printed whatever the set holds.
  const Tencerrante& e = c.encerrante;
  if (e.nBico > 0) {
    texto += "ENCERRANTE" + S;
    texto += "BICO: " + std::to_string(e.nBico) + S;
    if (e.nBomba > 0) texto += "BOMBA: " + std::to_string(e.nBomba) + S;
    texto += "TANQUE: " + std::to_string(e.nTanque) + S;
    texto += "NO INÍCIO: " + TresDecimais(e.vEncIni) + S;
    texto += "NO FINAL: " + TresDecimais(e.vEncFin) + S;
  }
  return texto;
}

double TOrvoNFeDANFEClass::ManterVDesc(rtl::Currency dvDesc, double dVUnCom, double dQCom) {
  const double desconto = dvDesc.ToDouble();
  if (!ImprimeDescPorPercentual) return desconto;
  if (desconto > 0 && dVUnCom > 0 && dQCom > 0) return desconto * 100 / (dVUnCom * dQCom);
  return 0;
}

std::string TOrvoNFeDANFEClass::ManterDocreferenciados(const TNFe& aNFE) {
  const TNFrefCollection& refs = aNFE.Ide.NFref;
  if (!ExibeDadosDocReferenciados || refs.Count() == 0) return "";
  std::string texto;
  for (int i = 0; i < refs.Count(); ++i) {
    const TNFrefCollectionItem& r = *refs[i];
    if (!r.refNFe.empty()) JuntarEntrada(texto, RotuloDaChave(r.refNFe), dfe::FormatarChaveEmBlocos(r.refNFe), true);
    if (!r.refCTe.empty()) JuntarEntrada(texto, "CTe Ref.:", dfe::FormatarChaveEmBlocos(r.refCTe), true);
    if (r.RefECF.modelo != TqzdECFModRef::ECFModRefVazio)
      JuntarEntrada(texto, "ECF Ref.:",
                    "modelo: " + ModRefECFToText(r.RefECF.modelo) + " ECF: " + r.RefECF.nECF + " COO: " + r.RefECF.nCOO,
                    true);
    if (!r.RefNF.CNPJ.empty())
      JuntarEntrada(texto, "NF Ref.:",
                    "série: " + std::to_string(r.RefNF.serie) + " número: " + std::to_string(r.RefNF.nNF) +
                        " emit: " + foundation::MascararCNPJouCPF(r.RefNF.CNPJ) +
                        " modelo: " + std::to_string(r.RefNF.modelo),
                    true);
    if (r.RefNFP.nNF > 0)
      JuntarEntrada(texto, "NFP Ref.:",
                    "série: " + std::to_string(r.RefNFP.serie) + " número: " + std::to_string(r.RefNFP.nNF) +
                        " modelo: " + r.RefNFP.modelo + " emit: " + foundation::MascararCNPJouCPF(r.RefNFP.CNPJCPF) +
                        " IE: " + r.RefNFP.IE + " UF: " + foundation::CodigoParaSiglaUF(r.RefNFP.cUF),
                    true);
  }
  if (!texto.empty()) texto += SeparadorDetalhamentos();
  return texto;
}

std::string TOrvoNFeDANFEClass::ManterContingencia(const TNFe& aNFE) {
  const std::string Q = CaractereQuebraDeLinha();
  switch (aNFE.Ide.tpEmis) {
    case TOrvoTipoEmissao::teNormal:
      return "";
    case TOrvoTipoEmissao::teDPEC:
      return "DANFE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA RECEITA FEDERAL DO BRASIL" + Q +
             "DATA/HORA INÍCIO: " + (aNFE.Ide.dhCont == 0 ? std::string(" ") : rtl::DateTimeToStr(aNFE.Ide.dhCont)) +
             Q + "MOTIVO CONTINGÊNCIA: " + (aNFE.Ide.xJust.empty() ? std::string(" ") : aNFE.Ide.xJust) + Q;
    default:
      return "DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS" + Q;
  }
}

double TOrvoNFeDANFEClass::ManterVTribPerc(double dVTotTrib, double dVProd, double dVNF) {
  switch (FTributosPercentual) {
    case TqzdPercentualTributos::ptValorProdutos:
      return dVProd > 0 ? dVTotTrib * 100 / dVProd : 0;
    case TqzdPercentualTributos::ptValorNF:
      return dVNF > 0 ? dVTotTrib * 100 / dVNF : 0;
    case TqzdPercentualTributos::ptPersonalizado:
      return FTributosPercentualPersonalizado;
  }
  return 0;
}

bool TOrvoNFeDANFEClass::ManterColunaDesconto(double Value) const {
  switch (ImprimeDescAcrescItem) {
    case TqzdImprimeDescAcrescItem::idaiSempre:
      return true;
    case TqzdImprimeDescAcrescItem::idaiNunca:
      return false;
    case TqzdImprimeDescAcrescItem::idaiComValor:
      return Value > 0;
  }
  return false;
}

std::string TOrvoNFeDANFEClass::ManterProtocolo(const TNFe& aNFE) {
  const TOrvoTipoEmissao tpEmis = aNFE.Ide.tpEmis;
  if (tpEmis != TOrvoTipoEmissao::teContingencia && tpEmis != TOrvoTipoEmissao::teFSDA) return "";
  if (aNFE.procNFe.cStat != 100) return "";
  return "PROTOCOLO DE AUTORIZAÇÃO DE USO: " + aNFE.procNFe.nProt + " " +
         foundation::DataHoraParaTexto(AutorizacaoNoFusoDaEmissao(aNFE), "DD/MM/YYYY hh:nn:ss") + CaractereQuebraDeLinha();
}

std::string TOrvoNFeDANFEClass::ManterSuframa(const TNFe& aNFE) {
  if (aNFE.Dest.ISUF.empty() || !ExibeDadosInscricaoSuframa) return "";
  return "INSCRIÇÃO SUFRAMA: " + aNFE.Dest.ISUF + CaractereQuebraDeLinha();
}

std::string TOrvoNFeDANFEClass::ManterPagamentos(const TNFe& aNFE) {
  if (ExibeCampoDePagamento != TqzdInformacoesDePagamento::eipAdicionais || aNFE.pag.Count() == 0) return "";
  std::string texto;
  for (int i = 0; i < aNFE.pag.Count(); ++i) {
    const TpagCollectionItem& p = *aNFE.pag[i];
    JuntarEntrada(texto, "Pagamento(s): (", TPagToDescription(p.tPag, p.xPag) + " R$" + Dinheiro(p.vPag), false);
  }
  return texto + ")" + SeparadorDetalhamentos();
}

std::string TOrvoNFeDANFEClass::ManterInformacoesDadosAdicionais(const TNFe& aNFE) {
  const std::string texto = ManterProtocolo(aNFE) + ManterSuframa(aNFE) + ManterPagamentos(aNFE) +
                            ManterDocreferenciados(aNFE) + ManterInfAdFisco(aNFE) + ManterObsFisco(aNFE) +
                            ManterProcreferenciado(aNFE) + ManterInfContr(aNFE) + ManterInfCompl(aNFE) +
                            ManterContingencia(aNFE);
  return foundation::SubstituirTextoRapido(texto, CaractereQuebraDeLinha(), kCRLF);
}

// ===== NFC-e receipt ============================================================================

TOrvoNFeDANFCEClass::TOrvoNFeDANFCEClass(foundation::TOrvoComponent* AOwner) : TOrvoDFeDANFeReport(AOwner) {}

void TOrvoNFeDANFCEClass::SetImprimeEmUmaLinha(bool AValue) {
  FImprimeEmUmaLinha = AValue;
  if (AValue) FImprimeEmDuasLinhas = false;
}

void TOrvoNFeDANFCEClass::SetImprimeEmDuasLinhas(bool AValue) {
  FImprimeEmDuasLinhas = AValue;
  if (AValue) FImprimeEmUmaLinha = false;
}

std::string TOrvoNFeDANFCEClass::ManterDescricaoPagamentos(const TpagCollectionItem& aPagto) {
  const std::string meio = TPagToDescription(aPagto.tPag, aPagto.xPag) + " ";
  try {
    const std::string bandeira = TBandToDescription(aPagto.tBand);
    const std::string autorizacao = aPagto.cAut.empty() ? std::string() : "- Aut: " + aPagto.cAut;
    std::string texto;
    if (DescricaoPagamentos.Contains(TDescricaoPagamento::icaTipo)) texto += meio;
    if (DescricaoPagamentos.Contains(TDescricaoPagamento::icaBandeira)) texto += bandeira + " ";
    if (DescricaoPagamentos.Contains(TDescricaoPagamento::icaAutorizacao)) texto += autorizacao;
    return texto;
  } catch (const std::exception&) {
    return meio;
  }
}

}  // namespace orvo::nfe
