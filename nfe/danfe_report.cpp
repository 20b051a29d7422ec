#include "nfe/danfe_report.h"

#include "dfe/dfe_configuracoes.h"
#include "foundation/documents/mascaras.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/nfe_exceptions.h"
#include "nfe/notas_fiscais.h"
#include "nfe/orvo_nfe.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfe {

namespace {

constexpr const char* kCRLF = "\r\n";

bool PosicaoValida(const TNFe& nfe, int item) { return item >= 0 && item < nfe.Det.Count(); }

bool TerminaCom(const std::string& texto, const std::string& fim) {
  return !fim.empty() && texto.size() >= fim.size() && texto.compare(texto.size() - fim.size(), fim.size(), fim) == 0;
}

// "xCampo: xTexto" of each observation, joined by the line-break mark, then the mark and one
// blank; empty without observations.
template <class Colecao>
std::string ListarObservacoes(const Colecao& obs, const std::string& quebra) {
  if (obs.Count() == 0) return "";
  std::string texto;
  for (int i = 0; i < obs.Count(); ++i) {
    if (i > 0) texto += quebra;
    texto += obs[i]->xCampo + ": " + obs[i]->xTexto;
  }
  return texto + quebra + " ";
}

}  // namespace

TOrvoDFeDANFeReport::TOrvoDFeDANFeReport(foundation::TOrvoComponent* AOwner) : dfe::TOrvoDFeReport(AOwner) {}

TOrvoDFeDANFeReport::~TOrvoDFeDANFeReport() {
  // The linked NF-e component is told while this printer is whole, and drops it.
  AvisarRemocao();
  FNFe = nullptr;
  TOrvoDANFeNFeBase::SetOrvoNFe(nullptr);
}

// ---- Link ------------------------------------------------------------------------------------

void TOrvoDFeDANFeReport::SetOrvoNFe(foundation::TOrvoComponent* AValue) {
  if (AValue == OrvoNFe()) return;
  TOrvoNFe* nova = nullptr;
  if (AValue) {
    nova = dynamic_cast<TOrvoNFe*>(AValue);
    if (!nova) throw EOrvoNFeException("OrvoDANFE.NFE deve ser do tipo TOrvoNFe");
  }
  // The link is cleared before the old component is told, so its unlinking does not come
  // back here; and the old component drops its printer only when it is this one.
  TOrvoNFe* antiga = FNFe;
  FNFe = nullptr;
  TOrvoDANFeNFeBase::SetOrvoNFe(nullptr);
  if (antiga) {
    RemoveFreeNotification(antiga);
    if (antiga->DANFE() == this) antiga->SetDANFE(nullptr);
  }
  if (nova) {
    FNFe = nova;
    TOrvoDANFeNFeBase::SetOrvoNFe(nova);
    FreeNotification(nova);
    nova->SetDANFE(this);
  }
}

void TOrvoDFeDANFeReport::Notification(const foundation::TOrvoComponent* AComponent) {
  dfe::TOrvoDFeReport::Notification(AComponent);
  if (FNFe && AComponent == FNFe) {
    FNFe = nullptr;
    TOrvoDANFeNFeBase::SetOrvoNFe(nullptr);
  }
}

// ---- Printing --------------------------------------------------------------------------------

void TOrvoDFeDANFeReport::NaoImplementado(const char* operacao) const {
  throw EOrvoNFeException(std::string(operacao) + " não implementado em: " + ClassName());
}

void TOrvoDFeDANFeReport::ImprimirDANFE(const TNFe*) { NaoImplementado("ImprimirDANFE"); }

void TOrvoDFeDANFeReport::ImprimirDANFECancelado(const TNFe* ANFe) {
  Cancelada = true;
  rtl::ScopeExit limpar([this]() noexcept { Cancelada = false; });
  ImprimirDANFE(ANFe);
}

void TOrvoDFeDANFeReport::ImprimirDANFEResumido(const TNFe*) { NaoImplementado("ImprimirDANFEResumido"); }
void TOrvoDFeDANFeReport::ImprimirDANFEPDF(const TNFe*) { NaoImplementado("ImprimirDANFEPDF"); }
void TOrvoDFeDANFeReport::ImprimirDANFEPDF(std::string&, const TNFe*) { NaoImplementado("ImprimirDANFEPDF"); }
void TOrvoDFeDANFeReport::ImprimirDANFEResumidoPDF(const TNFe*) { NaoImplementado("ImprimirDANFEResumidoPDF"); }
void TOrvoDFeDANFeReport::ImprimirDANFEResumidoPDF(std::string&, const TNFe*) {
  NaoImplementado("ImprimirDANFEResumidoPDF");
}
void TOrvoDFeDANFeReport::ImprimirEVENTO(const TNFe*) { NaoImplementado("ImprimirEVENTO"); }
void TOrvoDFeDANFeReport::ImprimirEVENTOPDF(const TNFe*) { NaoImplementado("ImprimirEVENTOPDF"); }
void TOrvoDFeDANFeReport::ImprimirEVENTOPDF(std::string&, const TNFe*) { NaoImplementado("ImprimirEVENTOPDF"); }
void TOrvoDFeDANFeReport::ImprimirINUTILIZACAO(const TNFe*) { NaoImplementado("ImprimirINUTILIZACAO"); }
void TOrvoDFeDANFeReport::ImprimirINUTILIZACAOPDF(const TNFe*) { NaoImplementado("ImprimirINUTILIZACAOPDF"); }
void TOrvoDFeDANFeReport::ImprimirINUTILIZACAOPDF(std::string&, const TNFe*) {
  NaoImplementado("ImprimirINUTILIZACAOPDF");
}
void TOrvoDFeDANFeReport::ImprimirCupomVerde(const std::string&, const std::string&, const TNFe*) {
  NaoImplementado("ImprimirCupomVerde");
}

// ---- Separators ------------------------------------------------------------------------------

std::string TOrvoDFeDANFeReport::SeparadorDetalhamentos() { return QuebraLinhaEmDetalhamentos ? kCRLF : " - "; }

std::string TOrvoDFeDANFeReport::CaractereQuebraDeLinha() const {
  return FNFe ? FNFe->Configuracoes().WebServices().QuebradeLinha : std::string("|");
}

// ---- Item texts ------------------------------------------------------------------------------

std::string TOrvoDFeDANFeReport::ManterCodigo(const std::string& scEAN, const std::string& scProd) {
  const std::string ean = rtl::Trim(scEAN);
  if (ImprimeCodigoEan && !ean.empty() && ean != "SEM GTIN") return ean;
  return rtl::Trim(scProd);
}

std::string TOrvoDFeDANFeReport::ManterNomeImpresso(const std::string& sXNome, const std::string& sXFant) {
  return ImprimeNomeFantasia && !sXFant.empty() ? sXFant : sXNome;
}

std::string TOrvoDFeDANFeReport::ManterUnidades(const std::string& sUCom, const std::string& sUTrib) {
  std::string texto = rtl::Trim(sUCom);
  const std::string trib = rtl::Trim(sUTrib);
  if (!trib.empty()) texto += kCRLF + trib;
  return texto;
}

std::string TOrvoDFeDANFeReport::ManterQuantidades(double dQCom, double dQTrib) {
  std::string texto = FormatarQuantidade(dQCom, true);
  if (dQTrib > 0) texto += kCRLF + FormatarQuantidade(dQTrib, true);
  return texto;
}

std::string TOrvoDFeDANFeReport::ManterValoresUnitarios(double dVCom, double dVTrib) {
  std::string texto = FormatarValorUnitario(dVCom);
  if (dVTrib > 0) texto += kCRLF + FormatarValorUnitario(dVTrib);
  return texto;
}

std::string TOrvoDFeDANFeReport::ManterInfAdFisco(const TNFe& ANFe) {
  std::string texto = ANFe.InfAdic.infAdFisco;
  if (TerminaCom(texto, kCRLF)) texto.resize(texto.size() - 2);
  if (texto.empty()) return texto;
  const TInfAdic& inf = ANFe.InfAdic;
  const bool haMais = !inf.infCpl.empty() || inf.obsCont.Count() > 0 || inf.obsFisco.Count() > 0 ||
                      inf.procRef.Count() > 0;
  const std::string quebra = CaractereQuebraDeLinha();
  if (haMais && !TerminaCom(texto, quebra)) texto += quebra;
  return texto;
}

std::string TOrvoDFeDANFeReport::TrataDocumento(const std::string& sCNPJCPF) {
  if (sCNPJCPF.empty()) return "";
  return (sCNPJCPF.size() == 14 ? " CNPJ: " : " CPF: ") + foundation::MascararCNPJouCPF(sCNPJCPF);
}

std::string TOrvoDFeDANFeReport::ManterinfAdProd(const TNFe& aNFE, int inItem) {
  if (ExibeInforAdicProduto != TinfAdcProd::infDescricao || !PosicaoValida(aNFE, inItem)) return "";
  const std::string separador = SeparadorDetalhamentos();
  std::string texto = foundation::SubstituirTextoRapido(rtl::Trim(aNFE.Det[inItem]->infAdProd),
                                                        CaractereQuebraDeLinha(), separador, true, true);
  if (!texto.empty()) texto = separador + texto;
  return texto;
}

std::string TOrvoDFeDANFeReport::ManterXPedNItemPed(const TNFe& aNFE, int inItem) {
  // A position outside the item list gives the empty text, like the other item texts.
  if (!ImprimeXPedNItemPed || !PosicaoValida(aNFE, inItem)) return "";
  const TProd& prod = aNFE.Det[inItem]->Prod;
  if (prod.xPed.empty() && prod.nItemPed.empty()) return "";
  const std::string texto = ";N.Pedido = " + prod.xPed + "  N.Item = " + prod.nItemPed;
  return foundation::SubstituirTextoRapido(texto, ";", SeparadorDetalhamentos());
}

std::string TOrvoDFeDANFeReport::ManterInfCompl(const TNFe& ANFe) { return ANFe.InfAdic.infCpl; }

std::string TOrvoDFeDANFeReport::ManterInfContr(const TNFe& ANFe) {
  if (!ImprimeInfContr) return "";
  return ListarObservacoes(ANFe.InfAdic.obsCont, CaractereQuebraDeLinha());
}

std::string TOrvoDFeDANFeReport::ManterObsFisco(const TNFe& ANFe) {
  return ListarObservacoes(ANFe.InfAdic.obsFisco, CaractereQuebraDeLinha());
}

std::string TOrvoDFeDANFeReport::ManterProcreferenciado(const TNFe& ANFe) {
  const TprocRefCollection& procs = ANFe.InfAdic.procRef;
  if (procs.Count() == 0) return "";
  const std::string quebra = CaractereQuebraDeLinha();
  std::string texto;
  for (int i = 0; i < procs.Count(); ++i) {
    if (i > 0) texto += quebra;
    texto += "PROCESSO OU ATO CONCESSÓRIO Nº: " + procs[i]->nProc + " - ORIGEM: " +
             IndProcToDescription(procs[i]->indProc);
  }
  return texto + quebra + " ";
}

std::string TOrvoDFeDANFeReport::ManterVprod(double dVProd, double dvDesc) {
  return foundation::FormatarNumeroBrasil(ImprimeTotalLiquido ? dVProd - dvDesc : dVProd);
}

std::string TOrvoDFeDANFeReport::ManterCst(TqzdCRT dCRT, dfe::TCSOSNIcms dCSOSN, dfe::TCSTIcms dCST) {
  using dfe::TCSTIcms;
  const bool monofasico =
      dCST == TCSTIcms::cst02 || dCST == TCSTIcms::cst15 || dCST == TCSTIcms::cst53 || dCST == TCSTIcms::cst61;
  if (dCRT == TqzdCRT::crtSimplesExcessoReceita || dCRT == TqzdCRT::crtRegimeNormal || monofasico)
    return dfe::CSTIcmsParaTag(dCST);
  return dfe::CSOSNIcmsParaTexto(dCSOSN);
}

std::string TOrvoDFeDANFeReport::ManterdvTotTrib(double dvTotTrib) {
  return foundation::FormatarNumeroBrasil(ExibeTotalTributosItem ? dvTotTrib : 0);
}

std::string TOrvoDFeDANFeReport::ManterXProd(const TNFe& aNFE, int inItem) {
  if (!PosicaoValida(aNFE, inItem)) return "";
  return aNFE.Det[inItem]->Prod.xProd + ManterinfAdProd(aNFE, inItem) + ManterXPedNItemPed(aNFE, inItem);
}

// ---- Values ----------------------------------------------------------------------------------

double TOrvoDFeDANFeReport::CalcularValorLiquidoItem(const TNFe& ANFE, int ANItem, TValorLiquidoFlag ATipoCalculo) {
  if (!PosicaoValida(ANFE, ANItem)) return 0;
  const TDetCollectionItem& det = *ANFE.Det[ANItem];
  const TProd& prod = det.Prod;
  rtl::Currency valor = prod.vProd;
  if (ATipoCalculo.Contains(TValorLiquido::TVLDesconto)) {
    valor = valor - prod.vDesc;
    if (ExibeICMSDesoneradoComoDesconto) valor = valor - det.Imposto.ICMS.vICMSDeson;
  }
  if (ATipoCalculo.Contains(TValorLiquido::TVLOutros)) valor = valor + prod.vOutro;
  if (ATipoCalculo.Contains(TValorLiquido::TVLFrete) || ATipoCalculo.Contains(TValorLiquido::TVLSeguros))
    valor = valor + prod.vFrete + prod.vSeg;
  return valor.ToDouble();
}

double TOrvoDFeDANFeReport::CalcularValorLiquidoItem(const TNFe& ANFE, int ANItem) {
  return CalcularValorLiquidoItem(ANFE, ANItem,
                                  {TValorLiquido::TVLFrete, TValorLiquido::TVLDesconto, TValorLiquido::TVLOutros,
                                   TValorLiquido::TVLSeguros});
}

double TOrvoDFeDANFeReport::CalcularValorDescontoItem(const TNFe& ANFE, int ANItem) {
  if (!PosicaoValida(ANFE, ANItem)) return 0;
  const TDetCollectionItem& det = *ANFE.Det[ANItem];
  rtl::Currency valor = det.Prod.vDesc;
  if (ExibeICMSDesoneradoComoDesconto) valor = valor + det.Imposto.ICMS.vICMSDeson;
  return valor.ToDouble();
}

double TOrvoDFeDANFeReport::CalcularValorDescontoTotal(const TNFe& ANFE) {
  const TICMSTot& tot = ANFE.Total.ICMSTot;
  rtl::Currency valor = tot.vDesc;
  if (ExibeICMSDesoneradoComoDesconto) valor = valor + tot.vICMSDeson;
  return valor.ToDouble();
}

// ---- PDF folder ------------------------------------------------------------------------------

std::string TOrvoDFeDANFeReport::MontarPastaPDF(const std::string& APasta) {
  if (!FNFe || FNFe->NotasFiscais().Count() == 0) return APasta;
  TNotasFiscais& notas = FNFe->NotasFiscais();
  // Two printer kinds count the index from 1, as the document list sets it for them.
  int indice = FIndexImpressaoIndividual;
  const std::string classe = FNFe->DANFE() ? FNFe->DANFE()->ClassName() : std::string();
  if (classe == "TOrvoNFeDANFCEFR" || classe == "TOrvoNFeDANFEFR") {
    if (indice < 1) indice = 1;
    indice -= 1;
  }
  // An index outside the list leaves the folder as given.
  if (indice < 0 || indice >= notas.Count()) return APasta;
  const TNFe& nfe = notas[indice]->NFe();
  TArquivosConfNFe& arquivos = FNFe->Configuracoes().Arquivos();
  const rtl::TDateTime data = arquivos.EmissaoPathNFe ? nfe.Ide.dEmi : rtl::Now();
  std::string modelo;
  if (nfe.Ide.modelo == 55)
    modelo = "NFe";
  else if (nfe.Ide.modelo == 65)
    modelo = "NFCe";
  else if (nfe.Ide.modelo == 0)
    modelo = FNFe->GetNomeModeloDFe();
  const std::string literal = arquivos.AdicionarLiteral ? modelo : std::string();
  return arquivos.GetPath(APasta, literal, nfe.Emit.CNPJCPF, nfe.Emit.IE, data, modelo);
}

}  // namespace orvo::nfe
