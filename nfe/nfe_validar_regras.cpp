// nfe/nfe_validar_regras.cpp — the business rules of the NF-e and NFC-e, in the order the
// authority applies them: the header (both models), the NF-e or the NFC-e rules, the
// identification, parties, places and carrier, each item, the totals against the sums of
// the items, and the payments.
#include "nfe/nfe_validar_regras.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "dfe/dfe_util.h"
#include "foundation/util_datetime.h"
#include "nfe/model/nfe_classes.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfe {
namespace {

using rtl::TDateTime;

constexpr const char* kQuebra = "\r\n";
constexpr int kCodigoMunicipioExterior = 9999999;
constexpr int kCodigoUFExterior = 99;
constexpr int kProdutoGLP = 210203001;  // the ANP code of liquefied petroleum gas

// ---- Amounts ----------------------------------------------------------------------------
// The model holds money, quantities and rates as ten-thousandths. Sums and differences are
// taken wider than the model's 64 bits, so no document, however large its values, overflows.

using Valor = __int128;
constexpr Valor kTolerancia = 10;          // 0.001
constexpr Valor kToleranciaTotalNF = 90;   // 0.009
constexpr Valor kCem = 100 * Currency::Escala;

Valor V(Currency c) { return c.Escalado(); }
Valor Absoluto(Valor v) { return v < 0 ? -v : v; }

// More than 0.001 apart (the values have four decimals, so rounding them to nine changes
// nothing).
bool Difere(Valor a, Valor b) { return Absoluto(a - b) > kTolerancia; }
bool Excede(Valor a, Valor b) { return a - b > kTolerancia; }
bool MenorQue(Valor a, Valor b) { return b - a > kTolerancia; }
bool Zero(Valor a) { return !Difere(a, 0); }
bool MaiorQueZero(Currency c) { return Excede(V(c), 0); }

// The ICMS of an item against its base times its rate: the product has ten decimals; the
// difference is rounded to nine (halves away from zero) and may reach 0.01.
bool IcmsDifereDoCalculado(const TICMS& icms) {
  const Valor diferenca = V(icms.vICMS) * 1'000'000 - V(icms.vBC) * V(icms.pICMS);  // 10^-10
  const Valor nove_casas = (Absoluto(diferenca) + 5) / 10;                        // 10^-9
  return nove_casas > 10'000'000;                                                   // 0.01
}

// ---- Dates ------------------------------------------------------------------------------
// Date-times are days with the time of day as their fraction; intervals are measured to the
// millisecond, so the noise of the fractions never turns an exact limit into a finding.

constexpr double kMsPorDia = 86400000.0;

double MilissegundosEntre(TDateTime depois, TDateTime antes) {
  return std::round((depois - antes) * kMsPorDia);
}
bool PassaDeDias(TDateTime depois, TDateTime antes, int dias) {
  return MilissegundosEntre(depois, antes) > dias * kMsPorDia;
}
bool PassaDeSegundos(TDateTime depois, TDateTime antes, int segundos) {
  return MilissegundosEntre(depois, antes) > segundos * 1000.0;
}
// Later by a millisecond or more: times less than a millisecond apart count as the same.
bool Posterior(TDateTime a, TDateTime b) { return (a - b) * kMsPorDia >= 1.0 - 1e-6; }

// ---- Texts ------------------------------------------------------------------------------

bool Vazio(std::string_view texto) { return rtl::TrimView(texto).empty(); }
bool Preenchido(std::string_view texto) { return !Vazio(texto); }

// Letter case ignored; `constante` is plain ASCII, so ASCII folding is the whole rule.
bool IgualA(std::string_view texto, std::string_view constante) {
  if (texto.size() != constante.size()) return false;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    char a = texto[i];
    char b = constante[i];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
    if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 'a' + 'A');
    if (a != b) return false;
  }
  return true;
}

std::size_t QuantidadeDeDigitos(std::string_view texto) {
  std::size_t n = 0;
  for (char c : texto) n += (c >= '0' && c <= '9') ? 1 : 0;
  return n;
}

bool SemGTIN(std::string_view gtin) { return IgualA(gtin, "SEM GTIN"); }

// A GTIN given to be checked as a code: not blank and not "SEM GTIN" as written.
bool GTINInformado(std::string_view gtin) { return Preenchido(gtin) && !SemGTIN(gtin); }
// No GTIN given: blank, or "SEM GTIN" between blanks.
bool GTINAusente(std::string_view gtin) { return Vazio(gtin) || SemGTIN(rtl::TrimView(gtin)); }

// The first two characters of a code written in decimal ("3550308" gives "35").
std::string DoisPrimeiros(int codigo) { return std::to_string(codigo).substr(0, 2); }

// The state part of a city code; 0 when it is not a number.
int UFDoMunicipio(int codigo) {
  const std::string prefixo = DoisPrimeiros(codigo);
  int valor = 0;
  for (char c : prefixo) {
    if (c < '0' || c > '9') return 0;
    valor = valor * 10 + (c - '0');
  }
  return valor;
}

// The IBGE code of a place's state; "EX" (abroad) is 99.
int CodigoUFDoLocal(std::string_view uf) {
  return uf == "EX" ? kCodigoUFExterior : foundation::SiglaUFParaCodigo(uf);
}

// The CFOPs an NFC-e may carry.
bool CFOPDeNFCe(std::string_view cfop) {
  char digitos[8];
  std::size_t n = 0;
  for (char c : cfop) {
    if (c < '0' || c > '9') continue;
    if (n == 4) return false;
    digitos[n++] = c;
  }
  if (n != 4) return false;
  const std::string_view codigo(digitos, 4);
  for (std::string_view aceito : {"5101", "5102", "5103", "5104", "5115", "5405", "5656", "5667",
                                  "5933", "5949"})
    if (codigo == aceito) return true;
  return false;
}

bool CFOPDeImportacao(std::string_view cfop) { return !cfop.empty() && cfop.front() == '3'; }

// The CFOPs of goods sent for a later delivery or on consignment, which carry no batches.
bool CFOPSemRastreio(std::string_view cfop) {
  for (std::string_view c : {"5922", "6922", "5118", "6118", "5119", "6119", "5120", "6120"})
    if (cfop == c) return true;
  return false;
}

// The states that refuse an NFC-e with home delivery (none today).
bool UFRecusaEntregaEmDomicilio(std::string_view uf) {
  for (std::string_view sigla : {"XX"})
    if (uf == sigla) return true;
  return false;
}

bool FinalidadeNormalOuComplementar(TqzdFinalidadeNFe fin) {
  return fin == TqzdFinalidadeNFe::fnNormal || fin == TqzdFinalidadeNFe::fnComplementar;
}

bool ItemDeServico(const TDetCollectionItem& item) {
  return rtl::TrimView(item.Prod.NCM) == "00" || Preenchido(item.Imposto.ISSQN.cListServ);
}

// The document's sums over its items.
struct TSomasDosItens {
  Valor vBC = 0, vICMS = 0, vBCST = 0, vICMSST = 0, vFCP = 0, vFCPST = 0, vFCPSTRet = 0;
  Valor vICMSMonoReten = 0;
  Valor vPISST = 0, vCOFINSST = 0;  // of the items whose ST amount composes the total
  Valor vProd = 0;
  Valor vPISMercadorias = 0, vCOFINSMercadorias = 0, vPISServicos = 0, vCOFINSServicos = 0;
  Valor vFrete = 0, vSeg = 0, vDesc = 0, vOutro = 0, vII = 0, vIPI = 0, vIPIDevol = 0;
  Valor vICMSDeson = 0, vTotTrib = 0;
};

}  // namespace

TNFeValidarRegras::TNFeValidarRegras(const TNFe* AOwner) : NFe(AOwner) {}

void TNFeValidarRegras::AdicionarErro(const char* mensagem) {
  Erros += mensagem;
  Erros += kQuebra;
}

void TNFeValidarRegras::AdicionarErroItem(const char* mensagem, int nItem) {
  Erros += mensagem;
  Erros += " [nItem: ";
  Erros += std::to_string(nItem);
  Erros += "]";
  Erros += kQuebra;
}

bool TNFeValidarRegras::Validar(rtl::TDateTime Agora) {
  FpAgora = Agora;
  Erros.clear();

  ValidarRegrasComuns();
  if (NFe->Ide.modelo == 55)
    ValidarRegrasNFe();
  else if (NFe->Ide.modelo == 65)
    ValidarRegrasNFCe();
  ValidarRegrasIdentificacaoEPartes();
  ValidarItensETotais();
  ValidarPagamentos();

  if (Erros.empty()) return true;
  Erros = "Erro(s) nas Regras de negócios da NF-e: " + std::to_string(NFe->Ide.nNF) + kQuebra + Erros;
  return false;
}

// The header: issuer's state, issue time, layout version, random code.
void TNFeValidarRegras::ValidarRegrasComuns() {
  const TIde& ide = NFe->Ide;

  if (!rtl::SameText(DoisPrimeiros(NFe->Emit.EnderEmit.cMun), std::to_string(CodigoUF)))
    AdicionarErro("226-Rejeição: Código da UF do Emitente diverge da UF autorizadora");
  if (PassaDeDias(FpAgora, ide.dEmi, 30))
    AdicionarErro("228-Rejeição: Data de Emissão muito atrasada");
  if (NFe->infNFe.Versao < 3.10)
    AdicionarErro("701-Rejeição: Versão inválida");
  if (PassaDeSegundos(ide.dEmi, FpAgora, 300))
    AdicionarErro("703-Rejeição: Data-Hora de Emissão posterior ao horário de recebimento");
  if (!dfe::CodigoNumericoAceito(ide.cNF, ide.nNF, 8))
    AdicionarErro("897-Rejeição: Código numérico em formato inválido ");
}

// Model 55.
void TNFeValidarRegras::ValidarRegrasNFe() {
  const TIde& ide = NFe->Ide;
  const TDest& dest = NFe->Dest;
  const TEmit& emit = NFe->Emit;
  const double versao = NFe->infNFe.Versao;

  bool item_com_referencia = false;
  for (const TDetCollectionItem* item : NFe->Det)
    if (!item->DFeReferenciado.chaveAcesso.empty()) {
      item_com_referencia = true;
      break;
    }
  if (!item_com_referencia && ide.finNFe == TqzdFinalidadeNFe::fnDevolucao && ide.NFref.Count() == 0)
    AdicionarErro("321-Rejeição: NF-e devolução não possui NF referenciada");

  if (PassaDeDias(ide.dSaiEnt, FpAgora, 30))
    AdicionarErro("504-Rejeição: Data de Entrada/Saída posterior ao permitido");
  if (ide.dSaiEnt != 0 && PassaDeDias(FpAgora, ide.dSaiEnt, 30))
    AdicionarErro("505-Rejeição: Data de Entrada/Saída anterior ao permitido");
  if (ide.dSaiEnt != 0 && ide.dSaiEnt < ide.dEmi)
    AdicionarErro("506-Rejeição: Data de Saída menor que a Data de Emissão");
  if (ide.tpImp == TOrvoTipoImpressao::tiNFCe || ide.tpImp == TOrvoTipoImpressao::tiMsgEletronica)
    AdicionarErro("710-Rejeição: NF-e com formato de DANFE inválido");
  if (ide.tpEmis == TOrvoTipoEmissao::teOffLine)
    AdicionarErro("711-Rejeição: NF-e com contingência off-line");

  if (ide.finNFe == TqzdFinalidadeNFe::fnComplementar) {
    if (ide.NFref.Count() == 0)
      AdicionarErro("254-Rejeição: NF-e complementar não possui NF referenciada");
    if (ide.NFref.Count() > 1)
      AdicionarErro("255-Rejeição: NF-e complementar possui mais de uma NF referenciada");
    if (ide.NFref.Count() == 1) {
      const TNFrefCollectionItem& ref = *ide.NFref[0];
      if ((!ref.RefNF.CNPJ.empty() && !rtl::SameText(ref.RefNF.CNPJ, emit.CNPJCPF)) ||
          (!ref.RefNFP.CNPJCPF.empty() && !rtl::SameText(ref.RefNFP.CNPJCPF, emit.CNPJCPF)))
        AdicionarErro("269-Rejeição: CNPJ Emitente da NF Complementar difere do CNPJ da NF Referenciada");
      const int uf_emitente = foundation::SiglaUFParaCodigo(emit.EnderEmit.UF);
      if ((ref.RefNF.nNF > 0 && ref.RefNF.cUF != uf_emitente) ||
          (ref.RefNFP.nNF > 0 && ref.RefNFP.cUF != uf_emitente))
        AdicionarErro("678-Rejeição: NF referenciada com UF diferente da NF-e complementar");
    }
  }

  if (ide.indPres == TqzdPresencaComprador::pcEntregaDomicilio)
    AdicionarErro("794-Rejeição: NF-e com indicativo de NFC-e com entrega a domicílio");

  const std::size_t digitos_dest = QuantidadeDeDigitos(dest.CNPJCPF);
  if (digitos_dest > 0 && digitos_dest <= 11 && !dfe::CPFValido(dest.CNPJCPF))
    AdicionarErro("237-Rejeição: CPF do destinatário inválido");
  if (ide.idDest == TqzdDestinoOperacao::doInterestadual && Vazio(dest.CNPJCPF))
    AdicionarErro("721-Rejeição: Operação interestadual deve informar CNPJ ou CPF");
  if (ide.idDest == TqzdDestinoOperacao::doInterna && Preenchido(dest.idEstrangeiro) &&
      ide.indFinal != TqzdConsumidorFinal::cfConsumidorFinal)
    AdicionarErro("723-Rejeição: Operação interna com idEstrangeiro informado deve ser para consumidor final");
  if (Vazio(dest.xNome))
    AdicionarErro("724-Rejeição: NF-e sem o nome do destinatário");
  if (Vazio(dest.EnderDest.xLgr))
    AdicionarErro("726-Rejeição: NF-e sem a informação de endereço do destinatário");
  if (IgualA(dest.EnderDest.UF, "EX") && dest.EnderDest.cMun != kCodigoMunicipioExterior)
    AdicionarErro("509-Rejeição: Informado código de município diferente de \"9999999\" para operação com o exterior");
  if (ide.idDest == TqzdDestinoOperacao::doExterior && dest.EnderDest.UF != "EX")
    AdicionarErro("727-Rejeição: Operação com Exterior e UF diferente de EX");
  if (ide.idDest == TqzdDestinoOperacao::doInterestadual && dest.EnderDest.UF == "EX")
    AdicionarErro("771-Rejeição: Operação Interestadual e UF de destino com EX");
  if (ide.idDest == TqzdDestinoOperacao::doInterna && dest.EnderDest.UF != emit.EnderEmit.UF &&
      ide.indPres != TqzdPresencaComprador::pcPresencial)
    AdicionarErro("773-Rejeição: Operação Interna e UF de destino difere da UF do emitente - não presencial");
  if (ide.idDest == TqzdDestinoOperacao::doExterior && dest.indIEDest != TindIEDest::inNaoContribuinte)
    AdicionarErro("790-Rejeição: Operação com Exterior para destinatário Contribuinte de ICMS");
  if (versao < 4.0 && NFe->pag.Count() > 0)
    AdicionarErro("768-Rejeição: NF-e não deve possuir o grupo de Formas de Pagamento");
  if (versao >= 4.0 && NFe->pag.Count() == 0)
    AdicionarErro("769-Rejeição: NF-e deve possuir o grupo de Formas de Pagamento");

  if (versao < 4.0) return;

  if (ide.indPres == TqzdPresencaComprador::pcPresencialForaEstabelecimento && ide.NFref.Count() == 0)
    AdicionarErro("864-Rejeição: NF-e com indicativo de Operação presencial, fora do estabelecimento e não informada NF referenciada");
  const TveicTransp& veiculo = NFe->Transp.veicTransp;
  if (ide.idDest == TqzdDestinoOperacao::doInterestadual &&
      (Preenchido(veiculo.placa) || Preenchido(veiculo.UF) || Preenchido(veiculo.RNTC) ||
       NFe->Transp.Reboque.Count() > 0))
    AdicionarErro("868-Rejeição: Grupos Veiculo Transporte e Reboque não devem ser informados");

  if (!FinalidadeNormalOuComplementar(ide.finNFe)) return;

  // Billing: the invoice, then its instalments in order.
  const TFat& fat = NFe->Cobr.Fat;
  if (Excede(V(fat.vDesc), V(fat.vOrig)))
    AdicionarErro("895-Rejeição: Valor do Desconto da Fatura maior que Valor Original da Fatura");
  if (Difere(V(fat.vLiq), V(fat.vOrig) - V(fat.vDesc)))
    AdicionarErro("902-Rejeição: Valor Liquido da Fatura difere do Valor Original menos o Valor do Desconto");

  const TDateTime dia_emissao = rtl::DateOf(ide.dEmi);
  TDateTime vencimento_anterior = dia_emissao;
  Valor soma_parcelas = 0;
  for (const TDupCollectionItem* dup : NFe->Cobr.Dup) {
    if (dup->nDup.empty())
      AdicionarErro("857-Rejeição: Número da parcela inválido ou não informado");
    if (dup->dVenc < dia_emissao)
      AdicionarErro("894-Rejeição: Data de vencimento da parcela não informada ou menor que Data de Emissão");
    if (dup->dVenc < vencimento_anterior)
      AdicionarErro("867-Rejeição: Data de vencimento da parcela não informada ou menor que a Data de vencimento da parcela anterior");
    vencimento_anterior = dup->dVenc;
    soma_parcelas += V(dup->vDup);
  }
  if (NFe->Cobr.Dup.Count() > 0) {
    const bool abaixo_do_liquido = Excede(V(fat.vLiq), 0) && MenorQue(soma_parcelas, V(fat.vLiq));
    if (abaixo_do_liquido || MenorQue(soma_parcelas, V(fat.vOrig) - V(fat.vDesc)))
      AdicionarErro("851-Rejeição: Soma do valor das parcelas difere do Valor Líquido da Fatura");
  }
}

// Model 65.
void TNFeValidarRegras::ValidarRegrasNFCe() {
  const TIde& ide = NFe->Ide;
  const TDest& dest = NFe->Dest;
  const TTransp& transp = NFe->Transp;
  const bool entrega_em_domicilio = ide.indPres == TqzdPresencaComprador::pcEntregaDomicilio;

  if (dest.indIEDest != TindIEDest::inNaoContribuinte)
    AdicionarErro("789-Rejeição: NFC-e para destinatário contribuinte de ICMS");
  if (PassaDeSegundos(FpAgora, ide.dEmi, 600) &&
      (ide.tpEmis == TOrvoTipoEmissao::teNormal || ide.tpEmis == TOrvoTipoEmissao::teSCAN ||
       ide.tpEmis == TOrvoTipoEmissao::teSVCAN || ide.tpEmis == TOrvoTipoEmissao::teSVCRS))
    AdicionarErro("704-Rejeição: NFC-e com Data-Hora de emissão atrasada");
  if (ide.dSaiEnt != 0)
    AdicionarErro("705-Rejeição: NFC-e com data de entrada/saída");
  if (ide.tpNF == TTipoNFe::tnEntrada)
    AdicionarErro("706-Rejeição: NFC-e para operação de entrada");
  if (ide.idDest != TqzdDestinoOperacao::doInterna)
    AdicionarErro("707-NFC-e para operação interestadual ou com o exterior");
  if (ide.tpImp != TOrvoTipoImpressao::tiNFCe && ide.tpImp != TOrvoTipoImpressao::tiMsgEletronica)
    AdicionarErro("709-Rejeição: NFC-e com formato de DANFE inválido");
  if (ide.tpEmis == TOrvoTipoEmissao::teSCAN)
    AdicionarErro("782-Rejeição: NFC-e não é autorizada pelo SCAN");
  if (ide.tpEmis == TOrvoTipoEmissao::teSVCAN || ide.tpEmis == TOrvoTipoEmissao::teSVCRS)
    AdicionarErro("783-Rejeição: NFC-e não é autorizada pela SVC");
  if (ide.finNFe != TqzdFinalidadeNFe::fnNormal)
    AdicionarErro("715-Rejeição: Rejeição: NFC-e com finalidade inválida");
  if (ide.indFinal == TqzdConsumidorFinal::cfNao)
    AdicionarErro("716-Rejeição: NFC-e em operação não destinada a consumidor final");
  if (ide.indPres != TqzdPresencaComprador::pcPresencial && !entrega_em_domicilio)
    AdicionarErro("717-Rejeição: NFC-e em operação não presencial");
  if (entrega_em_domicilio && UFRecusaEntregaEmDomicilio(NFe->Emit.EnderEmit.UF))
    AdicionarErro("785-Rejeição: NFC-e com entrega a domicílio não permitida pela UF");
  if (ide.NFref.Count() > 0)
    AdicionarErro("708-Rejeição: NFC-e não pode referenciar documento fiscal");
  if (Preenchido(NFe->Emit.IEST))
    AdicionarErro("718-Rejeição: NFC-e não deve informar IE de Substituto Tributário");
  if (entrega_em_domicilio && Vazio(NFe->Entrega.xLgr) && Vazio(dest.EnderDest.xLgr))
    AdicionarErro("787-Rejeição: NFC-e de entrega a domicílio sem a identificação do destinatário");
  if (Preenchido(dest.IE))
    AdicionarErro("729-Rejeição: NFC-e com informação da IE do destinatário");
  if (Preenchido(dest.ISUF))
    AdicionarErro("730-Rejeição: NFC-e com Inscrição Suframa");

  const TTransporta& transporta = transp.Transporta;
  if (transp.modFrete != TqzdModalidadeFrete::mfSemFrete && !entrega_em_domicilio)
    AdicionarErro("753-Rejeição: NFC-e com Frete");
  if (!entrega_em_domicilio &&
      (Preenchido(transporta.CNPJCPF) || Preenchido(transporta.xNome) || Preenchido(transporta.IE) ||
       Preenchido(transporta.xEnder) || Preenchido(transporta.xMun) || Preenchido(transporta.UF)))
    AdicionarErro("754-Rejeição: NFC-e com dados do Transportador");
  if (entrega_em_domicilio && (Vazio(transporta.CNPJCPF) || Vazio(transporta.xNome)))
    AdicionarErro("786-Rejeição: NFC-e de entrega a domicílio sem dados do Transportador");
  const TretTransp& ret = transp.retTransp;
  if (MaiorQueZero(ret.vServ) || MaiorQueZero(ret.vBCRet) || MaiorQueZero(ret.pICMSRet) ||
      MaiorQueZero(ret.vICMSRet) || Preenchido(ret.CFOP) || ret.cMunFG > 0)
    AdicionarErro("755-Rejeição: NFC-e com dados de Retenção do ICMS no Transporte");
  if (Preenchido(transp.veicTransp.placa) || Preenchido(transp.veicTransp.UF) ||
      Preenchido(transp.veicTransp.RNTC))
    AdicionarErro("756-Rejeição: NFC-e com dados do veículo de Transporte");
  if (transp.Reboque.Count() > 0)
    AdicionarErro("757-Rejeição: NFC-e com dados de Reboque do veículo de Transporte");
  if (Preenchido(transp.vagao))
    AdicionarErro("758-Rejeição: NFC-e com dados do Vagão de Transporte");
  if (Preenchido(transp.balsa))
    AdicionarErro("759-Rejeição: NFC-e com dados da Balsa de Transporte");

  const TCobr& cobr = NFe->Cobr;
  if (Preenchido(cobr.Fat.nFat) || MaiorQueZero(cobr.Fat.vOrig) || MaiorQueZero(cobr.Fat.vDesc) ||
      MaiorQueZero(cobr.Fat.vLiq) || cobr.Dup.Count() > 0)
    AdicionarErro("760-Rejeição: NFC-e com dados de cobrança (Fatura, Duplicata)");
  if (NFe->pag.Count() == 0)
    AdicionarErro("769-Rejeição: NFC-e deve possuir o grupo de Formas de Pagamento");
  if (Preenchido(NFe->compra.xNEmp) || Preenchido(NFe->compra.xPed) || Preenchido(NFe->compra.xCont))
    AdicionarErro("762-Rejeição: NFC-e com dados de compras (Empenho, Pedido, Contrato)");
  const Tcana& cana = NFe->cana;
  if (Preenchido(cana.safra) || Preenchido(cana.ref) || cana.fordia.Count() > 0 || cana.deduc.Count() > 0)
    AdicionarErro("763-Rejeição: NFC-e com dados de aquisição de Cana");
}

// Both models: the key, the place of the taxable event, emission form and environment,
// contingency, issuer, recipient, pick-up and delivery places, carrier, authorised readers.
void TNFeValidarRegras::ValidarRegrasIdentificacaoEPartes() {
  const TIde& ide = NFe->Ide;
  const TEmit& emit = NFe->Emit;
  const int uf_emitente = foundation::SiglaUFParaCodigo(emit.EnderEmit.UF);

  if (!dfe::ChaveAcessoValida(NFe->infNFe.ID))
    AdicionarErro("253-Rejeição: Digito Verificador da chave de acesso composta inválida");
  if (!dfe::CodigoMunicipioValido(ide.cMunFG))
    AdicionarErro("270-Rejeição: Código Município do Fato Gerador: dígito inválido");
  if (UFDoMunicipio(ide.cMunFG) != uf_emitente)
    AdicionarErro("271-Rejeição: Código Município do Fato Gerador: difere da UF do emitente");

  const bool emissao_svc = ide.tpEmis == TOrvoTipoEmissao::teSVCAN || ide.tpEmis == TOrvoTipoEmissao::teSVCRS;
  if ((ide.tpEmis == TOrvoTipoEmissao::teSCAN || emissao_svc) && tpEmis == 1)
    AdicionarErro("570-Rejeição: Tipo de Emissão 3, 6 ou 7 só é válido nas contingências SCAN/SVC");
  if ((tpEmis == 6 || tpEmis == 7) && !emissao_svc)
    AdicionarErro("713-Rejeição: Tipo de Emissão diferente de 6 ou 7 para contingência da SVC acessada");
  if (ide.tpAmb != Ambiente)
    AdicionarErro("252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do ambiente da NF-e difere do ambiente do Web Service)");
  if ((ide.procEmi == TOrvoProcessoEmissao::peAvulsaFisco ||
       ide.procEmi == TOrvoProcessoEmissao::peAvulsaContribuinte) &&
      ide.tpEmis != TOrvoTipoEmissao::teNormal)
    AdicionarErro("370-Rejeição: Nota Fiscal Avulsa com tipo de emissão inválido");
  if (ide.tpEmis == TOrvoTipoEmissao::teNormal && (!ide.xJust.empty() || ide.dhCont != 0))
    AdicionarErro("556-Justificativa de entrada em contingência não deve ser informada para tipo de emissão normal");
  if ((ide.tpEmis == TOrvoTipoEmissao::teContingencia || ide.tpEmis == TOrvoTipoEmissao::teFSDA ||
       ide.tpEmis == TOrvoTipoEmissao::teOffLine) &&
      ide.xJust.empty())
    AdicionarErro("557-A Justificativa de entrada em contingência deve ser informada");
  if (Posterior(ide.dhCont, FpAgora))
    AdicionarErro("558-Rejeição: Data de entrada em contingência posterior a data de recebimento");
  if (ide.dhCont != 0 && PassaDeDias(FpAgora, ide.dhCont, 30))
    AdicionarErro("569-Rejeição: Data de entrada em contingência muito atrasada");

  if (!dfe::CNPJouCPFValido(emit.CNPJCPF))
    AdicionarErro("207-Rejeição: CNPJ do emitente inválido");
  if (!dfe::CodigoMunicipioValido(emit.EnderEmit.cMun))
    AdicionarErro("272-Rejeição: Código Município do Emitente: dígito inválido");
  if (UFDoMunicipio(emit.EnderEmit.cMun) != uf_emitente)
    AdicionarErro("273-Rejeição: Código Município do Emitente: difere da UF do emitente");
  if (emit.IE.empty())
    AdicionarErro("229-Rejeição: IE do emitente não informada");
  if (!dfe::InscricaoEstadualValida(emit.IE, emit.EnderEmit.UF))
    AdicionarErro("209-Rejeição: IE do emitente inválida ");

  if (QuantidadeDeDigitos(NFe->Dest.CNPJCPF) > 13 && !dfe::CNPJValido(NFe->Dest.CNPJCPF))
    AdicionarErro("208-Rejeição: CNPJ do destinatário inválido");

  const TRetirada& retirada = NFe->Retirada;
  if (IgualA(retirada.UF, "EX") && retirada.cMun != kCodigoMunicipioExterior)
    AdicionarErro("513-Rejeição: Código Município do Local de Retirada deve ser 9999999 para UF retirada = \"EX\"");
  if (retirada.UF != "EX" && !retirada.xMun.empty() && !dfe::CodigoMunicipioValido(retirada.cMun))
    AdicionarErro("276-Rejeição: Código Município do Local de Retirada: dígito inválido");
  if (!retirada.UF.empty() && retirada.cMun > 0 && UFDoMunicipio(retirada.cMun) != CodigoUFDoLocal(retirada.UF))
    AdicionarErro("277-Rejeição: Código Município do Local de Retirada: difere da UF do Local de Retirada");

  const TEntrega& entrega = NFe->Entrega;
  if (entrega.UF == "EX" && entrega.cMun != kCodigoMunicipioExterior)
    AdicionarErro("515-Rejeição: Código Município do Local de Entrega deve ser 9999999 para UF entrega = \"EX\"");
  if (entrega.UF != "EX" && !entrega.xMun.empty() && !dfe::CodigoMunicipioValido(entrega.cMun))
    AdicionarErro("278-Rejeição: Código Município do Local de Entrega: dígito inválido");
  if (!entrega.UF.empty() && entrega.cMun > 0 && UFDoMunicipio(entrega.cMun) != CodigoUFDoLocal(entrega.UF))
    AdicionarErro("279-Rejeição: Código Município do Local de Entrega: difere da UF do Local de Entrega");

  const TTransporta& transporta = NFe->Transp.Transporta;
  if (Preenchido(transporta.CNPJCPF)) {
    const std::size_t digitos = QuantidadeDeDigitos(transporta.CNPJCPF);
    if (digitos > 13 && !dfe::CNPJValido(transporta.CNPJCPF))
      AdicionarErro("542-Rejeição: CNPJ do Transportador inválido");
    if (digitos < 12 && !dfe::CPFValido(transporta.CNPJCPF))
      AdicionarErro("543-Rejeição: CPF do Transportador inválido");
  }
  const std::string_view ie_transportador = rtl::TrimView(transporta.IE);
  if (!ie_transportador.empty() && Vazio(transporta.UF))
    AdicionarErro("559-Rejeição: UF do Transportador não informada");
  if (!ie_transportador.empty() && !dfe::InscricaoEstadualValida(ie_transportador, transporta.UF))
    AdicionarErro("544-Rejeição: IE do Transportador inválida");

  for (const TautXMLCollectionItem* aut : NFe->autXML) {
    const std::size_t digitos = QuantidadeDeDigitos(aut->CNPJCPF);
    if (digitos <= 11 && !dfe::CPFValido(aut->CNPJCPF))
      AdicionarErro("325-Rejeição: CPF autorizado para download inválido");
    if (digitos > 11 && !dfe::CNPJValido(aut->CNPJCPF))
      AdicionarErro("323-Rejeição: CNPJ autorizado para download inválido");
  }
}

// Each item, then the totals against the sums of the items.
void TNFeValidarRegras::ValidarItensETotais() {
  const TIde& ide = NFe->Ide;
  const TEmit& emit = NFe->Emit;
  const bool nfce = ide.modelo == 65;
  const bool versao4 = NFe->infNFe.Versao >= 4.0;
  const bool emitente_sem_im = emit.IM.empty();
  const bool dest_sem_suframa = NFe->Dest.ISUF.empty();

  TSomasDosItens s;
  bool consumo_em_outra_uf = false;  // fuel consumed in a state other than the issuer's
  bool importacao = false;           // some item's CFOP is an import
  bool faturamento_direto = false;   // a vehicle billed directly by the maker

  for (const TDetCollectionItem* det : NFe->Det) {
    const TProd& prod = det->Prod;
    const TImposto& imp = det->Imposto;
    const TICMS& icms = imp.ICMS;
    const int n = prod.nItem;
    const bool servico = ItemDeServico(*det);
    const bool contado = prod.IndTot == TqzdIndicadorTotal::itSomaTotalNFe;

    if (!servico && rtl::TrimView(prod.NCM).size() < 8)
      AdicionarErroItem("777-Rejeição: Obrigatória a informação do NCM completo", n);

    if (nfce) {
      if (icms.CSOSN == TCSOSNIcms::csosn101 || icms.CSOSN == TCSOSNIcms::csosn201 ||
          icms.CSOSN == TCSOSNIcms::csosn202 || icms.CSOSN == TCSOSNIcms::csosn203)
        AdicionarErroItem("383-Rejeição: NFC-e Item com CSOSN indevido", n);
      if (icms.CST == TCSTIcms::cst10 || icms.CST == TCSTIcms::cst30 || icms.CST == TCSTIcms::cst50 ||
          icms.CST == TCSTIcms::cst51 || icms.CST == TCSTIcms::cst70)
        AdicionarErroItem("766-Rejeição: NFC-e Item com CST indevido", n);
      if (!CFOPDeNFCe(prod.CFOP))
        AdicionarErroItem("725-Rejeição: NFC-e com CFOP inválido", n);
      if (prod.IndTot == TqzdIndicadorTotal::itNaoSomaTotalNFe)
        AdicionarErroItem("774-Rejeição: NFC-e com indicador de item não participante do total", n);
      if (!prod.veicProd.chassi.empty())
        AdicionarErroItem("736-Rejeição: NFC-e com grupo de Veículos novos", n);
      if (prod.arma.Count() > 0)
        AdicionarErroItem("738-Rejeição: NFC-e com grupo de Armamentos", n);
      if (!prod.nRECOPI.empty())
        AdicionarErroItem("348-Rejeição: NFC-e com grupo RECOPI", n);
      if (icms.CST == TCSTIcms::cst51)
        AdicionarErroItem("740-Rejeição: NFC-e com CST 51-Diferimento", n);
      if (icms.CST == TCSTIcms::cstPart10 || icms.CST == TCSTIcms::cstPart90)
        AdicionarErroItem("741-Rejeição: NFC-e com Partilha de ICMS entre UF", n);
      const TIPI& ipi = imp.IPI;
      if (!ipi.cEnq.empty() || !Zero(V(ipi.vBC)) || !Zero(V(ipi.qUnid)) || !Zero(V(ipi.vUnid)) ||
          !Zero(V(ipi.pIPI)) || !Zero(V(ipi.vIPI)))
        AdicionarErroItem("742-Rejeição: NFC-e com grupo do IPI", n);
      const TII& ii = imp.II;
      if (MaiorQueZero(ii.vBc) || MaiorQueZero(ii.vDespAdu) || MaiorQueZero(ii.vII) ||
          MaiorQueZero(ii.vIOF) || CFOPDeImportacao(prod.CFOP))
        AdicionarErroItem("743-Rejeição: NFC-e com grupo do II", n);
      const TPISST& pisst = imp.PISST;
      if (MaiorQueZero(pisst.vBc) || MaiorQueZero(pisst.pPis) || MaiorQueZero(pisst.qBCProd) ||
          MaiorQueZero(pisst.vAliqProd) || MaiorQueZero(pisst.vPIS))
        AdicionarErroItem("746-Rejeição: NFC-e com grupo do PIS-ST", n);
      const TCOFINSST& cofinsst = imp.COFINSST;
      if (MaiorQueZero(cofinsst.vBC) || MaiorQueZero(cofinsst.pCOFINS) || MaiorQueZero(cofinsst.qBCProd) ||
          MaiorQueZero(cofinsst.vAliqProd) || MaiorQueZero(cofinsst.vCOFINS))
        AdicionarErroItem("749-Rejeição: NFC-e com grupo da COFINS-ST", n);
    }

    if ((icms.CST == TCSTIcms::cst00 || icms.CST == TCSTIcms::cst10 || icms.CST == TCSTIcms::cst20 ||
         icms.CST == TCSTIcms::cst70) &&
        ide.finNFe == TqzdFinalidadeNFe::fnNormal && IcmsDifereDoCalculado(icms))
      AdicionarErroItem("528-Rejeição: Valor do ICMS difere do produto BC e Alíquota", n);
    if (icms.motDesICMS == TqzdMotivoDesoneracaoICMS::mdiSuframa && dest_sem_suframa)
      AdicionarErroItem("625-Rejeição: Inscrição SUFRAMA deve ser informada na venda com isenção para ZFM", n);
    const TISSQN& issqn = imp.ISSQN;
    if (emitente_sem_im && (MaiorQueZero(issqn.vBC) || MaiorQueZero(issqn.vAliq) ||
                            MaiorQueZero(issqn.vISSQN) || issqn.cMunFG > 0 || !issqn.cListServ.empty()))
      AdicionarErroItem("530-Rejeição: Operação com tributação de ISSQN sem informar a Inscrição Municipal", n);
    if (issqn.cMunFG > 0 && !dfe::CodigoMunicipioValido(issqn.cMunFG))
      AdicionarErroItem("287-Rejeição: Código Município do FG - ISSQN: dígito inválido", n);

    if (versao4) {
      const bool gtin = GTINInformado(prod.cEAN);
      const bool gtin_trib = GTINInformado(prod.cEANTrib);
      if (gtin && !dfe::GTINValido(prod.cEAN))
        AdicionarErroItem("611-Rejeição: GTIN (cEAN) inválido", n);
      if (gtin && !dfe::PrefixoGTINValido(prod.cEAN))
        AdicionarErroItem("882-Rejeição: GTIN (cEAN) com prefixo inválido", n);
      if (gtin && GTINAusente(prod.cEANTrib))
        AdicionarErroItem("885-Rejeição: GTIN informado, mas não informado o GTIN da unidade tributável", n);
      if (gtin_trib && !dfe::GTINValido(prod.cEANTrib))
        AdicionarErroItem("612-Rejeição: GTIN da unidade tributável (cEANTrib) inválido", n);
      if (gtin_trib && !dfe::PrefixoGTINValido(prod.cEANTrib))
        AdicionarErroItem("884-Rejeição: GTIN da unidade tributável (cEANTrib) com prefixo inválido", n);
      if (gtin_trib && GTINAusente(prod.cEAN))
        AdicionarErroItem("886-Rejeição: GTIN da unidade tributável informado, mas não informado o GTIN", n);
      if (Vazio(prod.cEAN))
        AdicionarErroItem("889-Rejeição: Obrigatória a informação do GTIN para o produto", n);
      if (prod.indEscala == TqzdIndEscala::ieNaoRelevante && prod.CNPJFab.empty())
        AdicionarErroItem("879-Rejeição: Informado item Produzido em Escala NÃO Relevante e não informado CNPJ do Fabricante", n);
      if (!prod.CNPJFab.empty() && !dfe::CNPJValido(prod.CNPJFab))
        AdicionarErroItem("489-Rejeição: CNPJFab informado inválido (DV ou zeros)", n);
      const TComb& comb = prod.comb;
      const bool glp = comb.cProdANP == kProdutoGLP;
      if (glp && !IgualA(prod.uTrib, "KG"))
        AdicionarErroItem("854-Rejeição: Unidade Tributável (tag:uTrib) incompatível com produto informado", n);
      for (const TRastroCollectionItem* lote : prod.rastro) {
        if (lote->dFab > ide.dEmi)
          AdicionarErroItem("877-Rejeição: Data de fabricação maior que a data de processamento", n);
        if (lote->dVal < lote->dFab)
          AdicionarErroItem("870-Rejeição: Data de validade incompatível com data de fabricação", n);
      }
      for (const TMedCollectionItem* med : prod.med) {
        if (!med->cProdANVISA.empty() && prod.rastro.Count() == 0 &&
            ide.finNFe != TqzdFinalidadeNFe::fnComplementar && ide.finNFe != TqzdFinalidadeNFe::fnAjuste &&
            ide.finNFe != TqzdFinalidadeNFe::fnDevolucao && ide.indPres != TqzdPresencaComprador::pcInternet &&
            ide.indPres != TqzdPresencaComprador::pcTeleatendimento && !CFOPSemRastreio(prod.CFOP) &&
            ide.tpNF == TTipoNFe::tnSaida)
          AdicionarErroItem("873-Rejeição: Operação com medicamentos e não informado os campos de rastreabilidade", n);
      }
      if (!glp && (comb.pGLP.Escalado() > 0 || comb.pGNn.Escalado() > 0 || comb.pGNi.Escalado() > 0))
        AdicionarErroItem("461-Rejeição: Informado campos de percentual de GLP e/ou GLGNn e/ou GLGNi para produto diferente de GLP", n);
      if (glp && V(comb.pGLP) + V(comb.pGNn) + V(comb.pGNi) != kCem)
        AdicionarErroItem("855-Rejeição: Somatório percentuais de GLP derivado do petróleo, GLGNn e GLGNi diferente de 100", n);

      const std::string_view uf_consumo = rtl::TrimView(comb.UFcons);
      if (!uf_consumo.empty() && !rtl::SameText(uf_consumo, emit.EnderEmit.UF)) consumo_em_outra_uf = true;
    }
    if (CFOPDeImportacao(prod.CFOP)) importacao = true;
    if (prod.veicProd.tpOP == TqzdTipoOperacao::toFaturamentoDireto) faturamento_direto = true;

    // The sums of the totals.
    if (contado) {
      s.vBC += V(icms.vBC);
      s.vICMS += V(icms.vICMS);
      s.vBCST += V(icms.vBCST);
      s.vICMSST += V(icms.vICMSST);
      s.vFCP += V(icms.vFCP);
      s.vFCPST += V(icms.vFCPST);
      s.vFCPSTRet += V(icms.vFCPSTRet);
      s.vICMSMonoReten += V(icms.vICMSMonoReten);
      if (imp.PISST.indSomaPISST == TIndSomaPISST::ispPISSTCompoe) s.vPISST += V(imp.PISST.vPIS);
      if (imp.COFINSST.indSomaCOFINSST == TIndSomaCOFINSST::iscCOFINSSTCompoe) s.vCOFINSST += V(imp.COFINSST.vCOFINS);
      if (!servico || ide.finNFe == TqzdFinalidadeNFe::fnAjuste) s.vProd += V(prod.vProd);
    }
    if (servico) {
      s.vPISServicos += V(imp.PIS.vPIS);
      s.vCOFINSServicos += V(imp.COFINS.vCOFINS);
    } else {
      s.vPISMercadorias += V(imp.PIS.vPIS);
      s.vCOFINSMercadorias += V(imp.COFINS.vCOFINS);
    }
    s.vFrete += V(prod.vFrete);
    s.vSeg += V(prod.vSeg);
    s.vDesc += V(prod.vDesc);
    s.vOutro += V(prod.vOutro);
    s.vII += V(imp.II.vII);
    s.vIPI += V(imp.IPI.vIPI);
    s.vIPIDevol += V(det->vIPIDevol);
    s.vICMSDeson += V(icms.vICMSDeson);
    s.vTotTrib += V(imp.vTotTrib);
  }

  const TDest& dest = NFe->Dest;
  const std::string& uf_emitente = emit.EnderEmit.UF;
  if (!consumo_em_outra_uf && ide.idDest == TqzdDestinoOperacao::doInterestadual &&
      rtl::SameText(dest.EnderDest.UF, uf_emitente) && !rtl::SameText(dest.CNPJCPF, emit.CNPJCPF) &&
      rtl::SameText(NFe->Entrega.UF, uf_emitente))
    AdicionarErro("772-Rejeição: Operação Interestadual e UF de destino igual à UF do emitente");

  const TICMSTot& tot = NFe->Total.ICMSTot;
  const TISSQNtot& totiss = NFe->Total.ISSQNtot;
  if (Difere(s.vBC, V(tot.vBC)))
    AdicionarErro("531-Rejeição: Total da BC ICMS difere do somatório dos itens");
  if (Difere(s.vICMS, V(tot.vICMS)))
    AdicionarErro("532-Rejeição: Total do ICMS difere do somatório dos itens");
  if (Difere(s.vICMSDeson, V(tot.vICMSDeson)))
    AdicionarErro("795-Rejeição: Total do ICMS desonerado difere do somatório dos itens");
  if (Difere(s.vBCST, V(tot.vBCST)))
    AdicionarErro("533-Rejeição: Total da BC ICMS-ST difere do somatório dos itens");
  if (Difere(s.vICMSST, V(tot.vST)))
    AdicionarErro("534-Rejeição: Total do ICMS-ST difere do somatório dos itens");
  if (Difere(s.vProd, V(tot.vProd)))
    AdicionarErro("564-Rejeição: Total do Produto / Serviço difere do somatório dos itens");
  if (Difere(s.vFrete, V(tot.vFrete)))
    AdicionarErro("535-Rejeição: Total do Frete difere do somatório dos itens");
  if (Difere(s.vSeg, V(tot.vSeg)))
    AdicionarErro("536-Rejeição: Total do Seguro difere do somatório dos itens");
  if (Difere(s.vDesc, V(tot.vDesc)))
    AdicionarErro("537-Rejeição: Total do Desconto difere do somatório dos itens");
  if (Difere(s.vII, V(tot.vII)))
    AdicionarErro("601-Rejeição: Total do II difere do somatório dos itens");
  if (Difere(s.vIPI, V(tot.vIPI)))
    AdicionarErro("538-Rejeição: Total do IPI difere do somatório dos itens");
  if (Difere(s.vPISMercadorias, V(tot.vPIS)))
    AdicionarErro("602-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ICMS");
  if (Difere(s.vCOFINSMercadorias, V(tot.vCOFINS)))
    AdicionarErro("603-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ICMS");
  if (Difere(s.vOutro, V(tot.vOutro)))
    AdicionarErro("604-Rejeição: Total do vOutro difere do somatório dos itens");
  if (Difere(s.vPISServicos, V(totiss.vPIS)))
    AdicionarErro("608-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ISSQN");
  if (Difere(s.vCOFINSServicos, V(totiss.vCOFINS)))
    AdicionarErro("609-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ISSQN");
  if (Difere(s.vFCP, V(tot.vFCP)))
    AdicionarErro("861-Rejeição: Total do FCP difere do somatório dos itens");
  if (ide.modelo == 55) {
    if (Difere(s.vFCPST, V(tot.vFCPST)))
      AdicionarErro("862-Rejeição: Total do FCP ST difere do somatório dos itens");
    if (Difere(s.vFCPSTRet, V(tot.vFCPSTRet)))
      AdicionarErro("859-Rejeição: Total do FCP retido anteriormente por Substituição Tributária difere do somatório dos itens");
    if (Difere(s.vIPIDevol, V(tot.vIPIDevol)))
      AdicionarErro("863-Rejeição: Total do IPI devolvido difere do somatório dos itens");
  }

  // The total of the document: goods, freight, insurance, other costs, import tax, IPI,
  // services and the PIS/COFINS-ST that compose it; the ICMS-ST, FCP-ST, withheld
  // single-phase ICMS and returned IPI unless a vehicle is billed directly by its maker;
  // less discounts and the relieved ICMS (which a document may also have left in).
  if (!importacao) {
    Valor total = s.vProd + s.vFrete + s.vSeg + s.vOutro + s.vII + s.vIPI + V(totiss.vServ) + s.vPISST +
                  s.vCOFINSST;
    if (!faturamento_direto) total += s.vICMSST + s.vFCPST + s.vICMSMonoReten + s.vIPIDevol;
    total -= s.vDesc + s.vICMSDeson;
    const Valor vNF = V(tot.vNF);
    if (Absoluto(vNF - total) > kToleranciaTotalNF && Absoluto(vNF - (total + s.vICMSDeson)) > kToleranciaTotalNF)
      AdicionarErro("610-Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da NF.");
  }
  if (Difere(s.vTotTrib, V(tot.vTotTrib)))
    AdicionarErro("685-Rejeição: Total do Valor Aproximado dos Tributos difere do somatório dos itens");
}

void TNFeValidarRegras::ValidarPagamentos() {
  const TIde& ide = NFe->Ide;
  const TpagCollection& pag = NFe->pag;
  const bool versao4 = NFe->infNFe.Versao >= 4.0;
  const bool nfce = ide.modelo == 65;
  const Valor vNF = V(NFe->Total.ICMSTot.vNF);

  Valor soma = 0;
  bool sem_pagamento = false;
  for (const TpagCollectionItem* p : pag) {
    soma += V(p->vPag);
    if (p->tPag == TqzdFormaPagamento::fpSemPagamento) sem_pagamento = true;
  }

  if (nfce && !versao4 && Difere(soma, vNF))
    AdicionarErro("767-Rejeição: NFC-e com somatório dos pagamentos diferente do total da Nota Fiscal");
  if (versao4 && FinalidadeNormalOuComplementar(ide.finNFe)) {
    if (nfce && sem_pagamento)
      AdicionarErro("899-Rejeição: Informado incorretamente o campo meio de pagamento");
    if (nfce && MenorQue(soma, vNF))
      AdicionarErro("865-Rejeição: Total dos pagamentos menor que o total da nota");
    const Valor troco = V(pag.vTroco);
    if (Zero(troco) && Excede(soma, vNF))
      AdicionarErro("866-Rejeição: Ausência de troco quando o valor dos pagamentos informados for maior que o total da nota");
    if (Excede(troco, 0) && Difere(soma - troco, vNF))
      AdicionarErro("869-Rejeição: Valor do troco incorreto");
  }
  if (versao4 && ide.finNFe == TqzdFinalidadeNFe::fnDevolucao)
    for (const TpagCollectionItem* p : pag)
      if (p->tPag != TqzdFormaPagamento::fpSemPagamento)
        AdicionarErro("871-Rejeição: O campo Meio de Pagamento deve ser preenchido com a opção Sem Pagamento");
}

}  // namespace orvo::nfe
