// nfe/nfe_ini_writer.cpp — the document model written as the INI form of an NF-e, section by
// section in the form's writing order: identification, references, parties, items with their
// product and tax groups, totals, transport, billing, payment and the closing groups.
#include "nfe/nfe_ini_writer.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "dfe/dfe_conversao.h"
#include "dfe/dfe_util.h"
#include "dfe/qzd_conversao.h"
#include "foundation/util_datetime.h"
#include "nfe/codes/qzd_conversao_nfe.h"
#include "nfe/internal/nfe_ini_secoes.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/nfe_exceptions.h"
#include "nfe/nfe_ini_escrita.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfe {

namespace {

using ini::Secao;

bool Positivo(Currency valor) { return valor.Escalado() > 0; }

// Every CR LF CR LF replaced by CR LF, left to right, the text replaced not looked at again.
std::string SemLinhasVazias(const std::string& texto) {
  static constexpr std::string_view kDupla = "\r\n\r\n";
  std::string resultado;
  resultado.reserve(texto.size());
  size_t inicio = 0;
  for (size_t p = texto.find(kDupla); p != std::string::npos; p = texto.find(kDupla, inicio)) {
    resultado.append(texto, inicio, p - inicio).append("\r\n");
    inicio = p + kDupla.size();
  }
  resultado.append(texto, inicio, std::string::npos);
  return resultado;
}

// The text of the in-memory INI table the writer fills: sections in the order of their first
// key, each "[name]", its "key=value" lines and one empty line, every line ended by CR LF.
// The writer writes each section's keys together and never a section or a key twice, so the
// text is built as the keys come, without looking names up (a test holds the text to the
// table's own).
class TTextoIni {
 public:
  TTextoIni() { FTexto.reserve(1 << 16); }

  void Escrever(std::string_view secao, std::string_view chave, std::string_view valor) {
    if (secao != FSecao) {
      if (!FTexto.empty()) FTexto += "\r\n";  // the empty line that ends the section before
      FTexto.append(1, '[').append(secao).append("]\r\n");
      FSecao.assign(secao);
    }
    FTexto.append(chave).append(1, '=').append(valor).append("\r\n");
  }

  // The text with every CR LF CR LF replaced by CR LF: no empty line, one CR LF at the end.
  std::string Texto() {
    if (!FTexto.empty()) FTexto += "\r\n";
    return SemLinhasVazias(FTexto);
  }

 private:
  std::string FTexto;
  std::string FSecao;
};

// An amount held with four decimals as the value it stands for, in the general form with ","
// ("10,5", "-2,25", "0"), written from its digits when it has at most 15 significant digits,
// the general form's precision; else through the general form itself.
std::string_view ValorEscalado(Currency valor, char (&buffer)[32]) {
  const int64_t escalado = valor.Escalado();
  if (escalado == 0) return "0";
  uint64_t resto = escalado < 0 ? 0 - static_cast<uint64_t>(escalado) : static_cast<uint64_t>(escalado);
  char digitos[24];
  int n = 0;
  for (uint64_t v = resto; v > 0; v /= 10) digitos[n++] = static_cast<char>('0' + v % 10);  // units first
  int zeros = 0;
  while (digitos[zeros] == '0') ++zeros;
  const int inteiros = n > 4 ? n - 4 : 0;
  if (n - zeros > 15 || inteiros > 15) {
    const std::string geral = rtl::FloatToStr(static_cast<double>(escalado) / Currency::Escala,
                                              rtl::BrazilianFormatSettings());
    const size_t tamanho = geral.copy(buffer, sizeof buffer);
    return {buffer, tamanho};
  }
  char* p = buffer;
  if (escalado < 0) *p++ = '-';
  if (inteiros == 0) *p++ = '0';
  for (int i = n - 1; i >= 4; --i) *p++ = digitos[i];
  const int ultimaDecimal = zeros;  // the decimals down to the last one that is not zero
  if (ultimaDecimal < 4) {
    *p++ = ',';
    for (int i = 3; i >= ultimaDecimal; --i) *p++ = i < n ? digitos[i] : '0';
  }
  return {buffer, static_cast<size_t>(p - buffer)};
}

// The component's form names the keys of these groups after the layout's fields.
constexpr TChavesEndereco kChavesEndereco{"xLgr", "nro", "xCpl", "xBairro", "cMun", "xMun", "cPais", "xPais"};
constexpr TChavesEmitente kChavesEmitente{"CNPJCPF", "xNome", "xFant", kChavesEndereco};
constexpr TChavesTransporte kChavesTransporte{
    "modFrete", "CNPJCPF", "xNome", "xEnder", "xMun", "vServ", "vBCRet", "pICMSRet", "vICMSRet", "cMunFG",
    "qVol", "esp", "nVol", "pesoL", "pesoB"};
constexpr TChavesCobranca kChavesCobranca{"nFat", "vOrig", "vDesc", "vLiq", "nDup", "dVenc", "vDup"};
constexpr TChavesObservacoes kChavesObservacoes{"infAdFisco", "infCpl", "xCampo", "xTexto"};
constexpr TChavesContribuicao kChavesPIS{"vBC", "pPIS", "qBCProd", "vAliqProd", "vPIS"};
constexpr TChavesContribuicao kChavesCOFINS{"vBC", "pCOFINS", "qBCProd", "vAliqProd", "vCOFINS"};

// The sections of one document, in the form's writing order.
class TEscrita final : public TEscritaIniNFe {
 public:
  TEscrita(const TNFe& nfe, TTextoIni& ini) : TEscritaIniNFe(nfe), Ini(ini) {}

  void Escrever() {
    EscreverInfNFe();
    EscreverIdentificacao();
    EscreverPagAntecipado();
    EscreverReferencias(true);  // a signed NF-e is a kind of reference of its own
    EscreverEmitente(kChavesEmitente);
    EscreverAvulsa();
    EscreverDestinatario();
    EscreverLocal("Retirada", NFe.Retirada);
    EscreverLocal("Entrega", NFe.Entrega);
    for (int i = 0; i < NFe.Det.Count(); ++i) EscreverItem(i + 1, *NFe.Det[i]);
    EscreverTotal();
    EscreverISSQNtot();
    EscreverRetTrib();
    EscreverAutXML();
    EscreverTransporte(kChavesTransporte);
    EscreverCobranca(kChavesCobranca);
    EscreverPagamentos();
    EscreverDadosAdicionais();
    EscreverExportaECompra();
    EscreverCana();
    EscreverFechamento();
    if (!NFe.procNFe.nProt.empty()) EscreverProtocolo();
  }

 private:
  // ---- Values ------------------------------------------------------------------------------

  void Texto(std::string_view s, std::string_view chave, std::string_view valor) override {
    Ini.Escrever(s, chave, valor);
  }
  // An amount, quantity or rate held with four decimals, written as the value it stands for.
  void Valor(std::string_view s, std::string_view chave, Currency valor) override {
    char buffer[32];
    Ini.Escrever(s, chave, ValorEscalado(valor, buffer));
  }
  // The time is left out at midnight, so an unset value gives "30/12/1899".
  void DataHora(std::string_view s, std::string_view chave, TDateTime valor) override {
    Ini.Escrever(s, chave, rtl::DateTimeToStr(valor, rtl::BrazilianFormatSettings()));
  }
  using TEscritaIniNFe::NomeDaSecao;

  // ---- Identification and references ---------------------------------------------------

  void EscreverIdentificacao() {
    const std::string s = "Identificacao";
    const TIde& ide = NFe.Ide;
    Inteiro(s, "cUF", ide.cUF);
    Inteiro(s, "cNF", ide.cNF);
    Texto(s, "natOp", ide.natOp);
    Texto(s, "indPag", IndicadorPagamentoToText(ide.indPag));
    Inteiro(s, "Modelo", ide.modelo);
    Inteiro(s, "Serie", ide.serie);
    Inteiro(s, "nNF", ide.nNF);
    DataHora(s, "dhEmi", ide.dEmi);
    DataHora(s, "dhSaiEnt", ide.dSaiEnt);
    DataHora(s, "hSaiEnt", ide.hSaiEnt);
    Data(s, "dPrevEntrega", ide.dPrevEntrega);
    Texto(s, "tpNF", dfe::TipoNFeParaCodigo(ide.tpNF));
    Texto(s, "idDest", IdDestToText(ide.idDest));
    Texto(s, "tpImp", dfe::TipoImpressaoParaCodigo(ide.tpImp));
    Texto(s, "tpemis", dfe::TipoEmissaoParaCodigo(ide.tpEmis));
    Texto(s, "tpAmb", dfe::TipoAmbienteParaCodigo(ide.tpAmb));
    Texto(s, "finNFe", FinNFeToText(ide.finNFe));
    Texto(s, "indFinal", IndFinalToText(ide.indFinal));
    Texto(s, "indPres", IndPresToText(ide.indPres));
    Texto(s, "indIntermed", IndIntermedToText(ide.indIntermed));
    Texto(s, "procEmi", dfe::ProcessoEmissaoParaCodigo(ide.procEmi));
    Texto(s, "verProc", ide.verProc);
    // Always with the time, whatever the settings say.
    Texto(s, "dhCont", foundation::DataHoraParaTexto(ide.dhCont));
    Texto(s, "xJust", ide.xJust);
    Inteiro(s, "cMunFG", ide.cMunFG);
    Inteiro(s, "cMunFGIBS", ide.cMunFGIBS);
    Texto(s, "tpNFDebito", TpNFDebitoToText(ide.tpNFDebito));
    Texto(s, "tpNFCredito", TpNFCreditoToText(ide.tpNFCredito));
    const TgCompraGov& gov = ide.gCompraGov;
    if (gov.tpEnteGov != TtpEnteGov::tcgNenhum) {
      Texto(s, "tpEnteGov", dfe::TpEnteGovParaTexto(gov.tpEnteGov));
      Real(s, "pRedutor", gov.pRedutor);
      Texto(s, "tpOperGov", dfe::TpOperGovParaTexto(gov.tpOperGov));
    }
  }

  void EscreverPagAntecipado() {
    for (int i = 0; i < NFe.Ide.gPagAntecipado.Count(); ++i)
      Texto(Secao("gPagAntecipado", i + 1, 2), "refNFe", NFe.Ide.gPagAntecipado[i]->refNFe);
  }

  // ---- Parties -----------------------------------------------------------------------------

  void EscreverDestinatario() {
    const std::string s = "Destinatario";
    const TDest& dest = NFe.Dest;
    if (!dest.idEstrangeiro.empty()) Texto(s, "idEstrangeiro", dest.idEstrangeiro);
    Texto(s, "CNPJCPF", dest.CNPJCPF);
    Texto(s, "xNome", dest.xNome);
    Texto(s, "indIEDest", dfe::IndIEDestParaCodigo(dest.indIEDest));
    Texto(s, "IE", dest.IE);
    Texto(s, "IM", dest.IM);
    Texto(s, "ISUF", dest.ISUF);
    Texto(s, "Email", dest.Email);
    EscreverEndereco(s, dest.EnderDest, kChavesEndereco);
  }

  void EscreverLocal(const std::string& s, const TLocal& local) {
    if (local.CNPJCPF.empty()) return;
    Texto(s, "CNPJCPF", local.CNPJCPF);
    Texto(s, "xNome", local.xNome);
    Texto(s, "xLgr", local.xLgr);
    Texto(s, "nro", local.nro);
    Texto(s, "xCpl", local.xCpl);
    Texto(s, "xBairro", local.xBairro);
    Inteiro(s, "cMun", local.cMun);
    Texto(s, "xMun", local.xMun);
    Texto(s, "UF", local.UF);
    Inteiro(s, "CEP", local.CEP);
    Inteiro(s, "cPais", local.cPais);
    Texto(s, "xPais", local.xPais);
    Texto(s, "Fone", local.fone);
    Texto(s, "Email", local.Email);
    Texto(s, "IE", local.IE);
  }

  void EscreverAutXML() {
    for (int i = 0; i < NFe.autXML.Count(); ++i) Texto(Secao("autXML", i + 1, 2), "CNPJCPF", NFe.autXML[i]->CNPJCPF);
  }

  // ---- Items -------------------------------------------------------------------------------

  void EscreverItem(int n, const TDetCollectionItem& det) {
    EscreverProduto(n, det);
    const TProd& prod = det.Prod;
    // The nomenclature codes and the batches stop at the first entry without its code.
    for (int j = 0; j < prod.NVE.Count() && !prod.NVE[j]->NVE.empty(); ++j)
      Texto(Secao("NVE", n, j + 1, 3), "NVE", prod.NVE[j]->NVE);
    for (int j = 0; j < prod.rastro.Count() && !prod.rastro[j]->nLote.empty(); ++j) {
      const TRastroCollectionItem& r = *prod.rastro[j];
      const std::string s = Secao("Rastro", n, j + 1, 3);
      Texto(s, "nLote", r.nLote);
      Valor(s, "qLote", r.qLote);
      DataHora(s, "dFab", r.dFab);
      DataHora(s, "dVal", r.dVal);
      Texto(s, "cAgreg", r.cAgreg);
    }
    EscreverDeclaracoesDeImportacao(n, prod);
    // An export detail without its drawback act is skipped, its number with it.
    for (int j = 0; j < prod.detExport.Count(); ++j) {
      const TdetExportCollectionItem& e = *prod.detExport[j];
      if (e.nDraw.empty()) continue;
      const std::string s = Secao("detExport", n, j + 1, 3);
      Texto(s, "nDraw", e.nDraw);
      Texto(s, "nRE", e.nRE);
      Texto(s, "chNFe", e.chNFe);
      Valor(s, "qExport", e.qExport);
    }
    if (Positivo(det.pDevol)) {
      const std::string s = Secao("impostoDevol", n, 3);
      Valor(s, "pDevol", det.pDevol);
      Valor(s, "vIPIDevol", det.vIPIDevol);
    }
    EscreverVeiculo(n, prod.veicProd, false);
    // From layout 4.00 a medicine is its ANVISA code (or the reason of its exemption); before,
    // it was its batch.
    EscreverMedicamentos(n, prod, true);
    EscreverArmas(n, prod);
    EscreverCombustivel(n, prod.comb);
    for (int j = 0; j < prod.CredPresumido.Count(); ++j) {
      const TCredPresumidoCollectionItem& c = *prod.CredPresumido[j];
      const std::string s = Secao("gCred", n, j + 1, 1);
      Texto(s, "cCredPresumido", c.cCredPresumido);
      Real(s, "pCredPresumido", c.pCredPresumido);
      Real(s, "vCredPresumido", c.vCredPresumido);
    }
    const TImposto& imposto = det.Imposto;
    EscreverICMS(n, imposto.ICMS);
    EscreverICMSUFDest(n, imposto.ICMSUFDest);
    EscreverIPI(n, imposto.IPI);
    EscreverII(n, imposto.II);
    EscreverPIS(n, imposto);
    EscreverCOFINS(n, imposto);
    EscreverISSQN(n, imposto.ISSQN);
    EscreverIS(n, imposto.ISel);
    EscreverIBSCBS(n, imposto.IBSCBS);
    EscreverObservacaoDoItem(Secao("obsContItem", n, 3), det.obsCont);
    EscreverObservacaoDoItem(Secao("obsFiscoItem", n, 3), det.obsFisco);
    const std::string s = Secao("DFeReferenciado", n, 3);
    Texto(s, "chaveAcesso", det.DFeReferenciado.chaveAcesso);
    Inteiro(s, "nItem", det.DFeReferenciado.nItem);
  }

  void EscreverProduto(int n, const TDetCollectionItem& det) {
    const std::string s = Secao("Produto", n, 3);
    const TProd& p = det.Prod;
    Inteiro(s, "nItem", p.nItem);
    Texto(s, "cProd", p.cProd);
    Texto(s, "cEAN", p.cEAN);
    Texto(s, "cBarra", p.cBarra);
    Texto(s, "xProd", p.xProd);
    Texto(s, "NCM", p.NCM);
    Texto(s, "CEST", p.CEST);
    Texto(s, "indEscala", IndEscalaToText(p.indEscala));
    Texto(s, "CNPJFab", p.CNPJFab);
    Texto(s, "cBenef", p.cBenef);
    Texto(s, "tpCredPresIBSZFM", TpCredPresIBSZFMToText(p.tpCredPresIBSZFM));
    Texto(s, "EXTIPI", p.EXTIPI);
    Texto(s, "CFOP", p.CFOP);
    Texto(s, "uCom", p.uCom);
    Valor(s, "qCom", p.qCom);
    Real(s, "vUnCom", p.vUnCom);
    Valor(s, "vProd", p.vProd);
    Texto(s, "cEANTrib", p.cEANTrib);
    Texto(s, "cBarraTrib", p.cBarraTrib);
    Texto(s, "uTrib", p.uTrib);
    Valor(s, "qTrib", p.qTrib);
    Real(s, "vUnTrib", p.vUnTrib);
    Valor(s, "vFrete", p.vFrete);
    Valor(s, "vSeg", p.vSeg);
    Valor(s, "vDesc", p.vDesc);
    Valor(s, "vOutro", p.vOutro);
    Texto(s, "indTot", IndTotToText(p.IndTot));
    Texto(s, "xPed", p.xPed);
    Texto(s, "nItemPed", p.nItemPed);
    Texto(s, "nFCI", p.nFCI);
    Texto(s, "nRECOPI", p.nRECOPI);
    Texto(s, "indBemMovelUsado", dfe::IndicadorExParaCodigo(p.indBemMovelUsado));
    Texto(s, "infAdProd", det.infAdProd);
    Valor(s, "pDevol", det.pDevol);
    Valor(s, "vIPIDevol", det.vIPIDevol);
    Valor(s, "vTotTrib", det.Imposto.vTotTrib);
    Valor(s, "vItem", det.vItem);
  }

  // Declarations stop at the first one without its number. The merchant-marine fee is written
  // for the maritime route only, the acquirer for an import that is not on own account.
  void EscreverDeclaracoesDeImportacao(int n, const TProd& prod) {
    for (int j = 0; j < prod.DI.Count() && !prod.DI[j]->nDi.empty(); ++j) {
      const TDICollectionItem& di = *prod.DI[j];
      const std::string s = Secao("DI", n, j + 1, 3);
      Texto(s, "nDi", di.nDi);
      DataHora(s, "dDi", di.dDi);
      Texto(s, "xLocDesemb", di.xLocDesemb);
      Texto(s, "UFDesemb", di.UFDesemb);
      DataHora(s, "dDesemb", di.dDesemb);
      const std::string via = TpViaTranspToText(di.tpViaTransp);
      Texto(s, "tpViaTransp", via);
      if (via == "1") Valor(s, "vAFRMM", di.vAFRMM);
      const std::string intermedio = TpIntermedioToText(di.tpIntermedio);
      Texto(s, "tpIntermedio", intermedio);
      if (intermedio == "2" || intermedio == "3") {
        Texto(s, "CNPJ", di.CNPJ);
        Texto(s, "UFTerceiro", di.UFTerceiro);
      }
      Texto(s, "cExportador", di.cExportador);
      for (int k = 0; k < di.adi.Count(); ++k) {
        const TAdiCollectionItem& adi = *di.adi[k];
        const std::string a = Secao("LADI", n, j + 1, 3) + Secao("", k + 1, 3);
        Inteiro(a, "nAdicao", adi.nAdicao);
        Inteiro(a, "nSeqAdi", adi.nSeqAdi);
        Texto(a, "cFabricante", adi.cFabricante);
        Valor(a, "vDescDI", adi.vDescDI);
        Texto(a, "nDraw", adi.nDraw);
      }
    }
  }

  // The fuel group when it has its ANP code; its origins, CIDE, pump readings and ICMS
  // always, the interstate and consumption ICMS when they have a base.
  void EscreverCombustivel(int n, const TComb& comb) {
    if (comb.cProdANP > 0) {
      const std::string s = Secao("Combustivel", n, 3);
      Inteiro(s, "cProdANP", comb.cProdANP);
      Valor(s, "pMixGN", comb.pMixGN);
      Texto(s, "descANP", comb.descANP);
      Valor(s, "pGLP", comb.pGLP);
      Valor(s, "pGNn", comb.pGNn);
      Valor(s, "pGNi", comb.pGNi);
      Valor(s, "vPart", comb.vPart);
      Texto(s, "CODIF", comb.CODIF);
      Valor(s, "qTemp", comb.qTemp);
      Texto(s, "UFCons", comb.UFcons);
      Valor(s, "pBio", comb.pBio);
    }
    for (int j = 0; j < comb.origComb.Count(); ++j) {
      const TorigCombCollectionItem& o = *comb.origComb[j];
      const std::string s = Secao("origComb", n, j + 1, 2);
      Inteiro(s, "cUFOrig", o.cUFOrig);
      Texto(s, "indImport", IndImportToText(o.indImport));
      Valor(s, "pOrig", o.pOrig);
    }
    const std::string cide = Secao("CIDE", n, 3);
    Valor(cide, "qBCProd", comb.CIDE.qBCProd);
    Valor(cide, "vAliqProd", comb.CIDE.vAliqProd);
    Valor(cide, "vCIDE", comb.CIDE.vCIDE);
    const std::string enc = Secao("encerrante", n, 3);
    Inteiro(enc, "nBico", comb.encerrante.nBico);
    Inteiro(enc, "nBomba", comb.encerrante.nBomba);
    Inteiro(enc, "nTanque", comb.encerrante.nTanque);
    Valor(enc, "vEncIni", comb.encerrante.vEncIni);
    Valor(enc, "vEncFin", comb.encerrante.vEncFin);
    EscreverICMSDoCombustivel(n, comb);
  }

  void EscreverObservacaoDoItem(const std::string& s, const TobsItem& obs) {
    if (obs.xTexto.empty()) return;
    Texto(s, "xCampo", obs.xCampo);
    Texto(s, "xTexto", obs.xTexto);
  }

  // ---- Item taxes --------------------------------------------------------------------------

  // Every key, whatever the tax situation.
  void EscreverICMS(int n, const TICMS& i) {
    const std::string s = Secao("ICMS", n, 3);
    Texto(s, "orig", dfe::OrigemMercadoriaParaCodigo(i.orig));
    // The own code keeps the sharing and passing-on situations ("10part", "41rep") apart
    // from the plain ones, as the reader reads them.
    Texto(s, "CST", dfe::CSTIcmsParaTexto(i.CST));
    Texto(s, "CSOSN", dfe::CSOSNIcmsParaCodigo(i.CSOSN));
    Texto(s, "modBC", ModBCToText(i.modBC));
    Valor(s, "pRedBC", i.pRedBC);
    Texto(s, "cBenefRBC", i.cBenefRBC);
    Valor(s, "vBC", i.vBC);
    Valor(s, "pICMS", i.pICMS);
    Valor(s, "vICMS", i.vICMS);
    Valor(s, "vBCFCP", i.vBCFCP);
    Valor(s, "pFCP", i.pFCP);
    Valor(s, "vFCP", i.vFCP);
    Texto(s, "modBCST", ModBCSTToText(i.modBCST));
    Valor(s, "pMVAST", i.pMVAST);
    Valor(s, "pRedBCST", i.pRedBCST);
    Valor(s, "vBCST", i.vBCST);
    Valor(s, "pICMSST", i.pICMSST);
    Valor(s, "vICMSST", i.vICMSST);
    Valor(s, "vBCFCPST", i.vBCFCPST);
    Valor(s, "pFCPST", i.pFCPST);
    Valor(s, "vFCPST", i.vFCPST);
    Texto(s, "UFST", i.UFST);
    Valor(s, "pBCOp", i.pBCOp);
    Valor(s, "vBCSTRet", i.vBCSTRet);
    Valor(s, "pST", i.pST);
    Valor(s, "vICMSSTRet", i.vICMSSTRet);
    Valor(s, "vBCFCPSTRet", i.vBCFCPSTRet);
    Valor(s, "pFCPSTRet", i.pFCPSTRet);
    Valor(s, "vFCPSTRet", i.vFCPSTRet);
    Texto(s, "motDesICMS", MotDesICMSToText(i.motDesICMS));
    Valor(s, "pCredSN", i.pCredSN);
    Valor(s, "vCredICMSSN", i.vCredICMSSN);
    Valor(s, "vBCSTDest", i.vBCSTDest);
    Valor(s, "vICMSSTDest", i.vICMSSTDest);
    Valor(s, "vICMSDeson", i.vICMSDeson);
    Valor(s, "vICMSOp", i.vICMSOp);
    Valor(s, "pDif", i.pDif);
    Valor(s, "vICMSDif", i.vICMSDif);
    Valor(s, "pRedBCEfet", i.pRedBCEfet);
    Valor(s, "vBCEfet", i.vBCEfet);
    Valor(s, "pICMSEfet", i.pICMSEfet);
    Valor(s, "vICMSEfet", i.vICMSEfet);
    Valor(s, "vICMSSubstituto", i.vICMSSubstituto);
    Valor(s, "vICMSSTDeson", i.vICMSSTDeson);
    Texto(s, "motDesICMSST", MotDesICMSToText(i.motDesICMSST));
    Valor(s, "pFCPDif", i.pFCPDif);
    Valor(s, "vFCPDif", i.vFCPDif);
    Valor(s, "vFCPEfet", i.vFCPEfet);
    Valor(s, "adRemICMS", i.adRemICMS);
    Valor(s, "vICMSMono", i.vICMSMono);
    Valor(s, "adRemICMSReten", i.adRemICMSReten);
    Valor(s, "vICMSMonoReten", i.vICMSMonoReten);
    Valor(s, "vICMSMonoDif", i.vICMSMonoDif);
    Valor(s, "adRemICMSRet", i.adRemICMSRet);
    Valor(s, "vICMSMonoRet", i.vICMSMonoRet);
    Valor(s, "qBCMono", i.qBCMono);
    Valor(s, "qBCMonoReten", i.qBCMonoReten);
    Valor(s, "pRedAdRem", i.pRedAdRem);
    Texto(s, "motRedAdRem", MotRedAdRemToText(i.motRedAdRem));
    Valor(s, "qBCMonoRet", i.qBCMonoRet);
    Valor(s, "vICMSMonoOp", i.vICMSMonoOp);
    Texto(s, "indDeduzDeson", dfe::IndicadorExParaCodigo(i.indDeduzDeson));
  }

  void EscreverICMSUFDest(int n, const TICMSUFDest& d) {
    const std::string s = Secao("ICMSUFDEST", n, 3);
    Valor(s, "vBCUFDest", d.vBCUFDest);
    Valor(s, "vBCFCPUFDest", d.vBCFCPUFDest);
    Valor(s, "pFCPUFDest", d.pFCPUFDest);
    Valor(s, "pICMSUFDest", d.pICMSUFDest);
    Valor(s, "pICMSInter", d.pICMSInter);
    Valor(s, "pICMSInterPart", d.pICMSInterPart);
    Valor(s, "vFCPUFDest", d.vFCPUFDest);
    Valor(s, "vICMSUFDest", d.vICMSUFDest);
    Valor(s, "vICMSUFRemet", d.vICMSUFRemet);
  }

  void EscreverIPI(int n, const TIPI& ipi) {
    if (ipi.cEnq.empty()) return;
    const std::string s = Secao("IPI", n, 3);
    Texto(s, "CST", CSTIPIToText(ipi.CST));
    Texto(s, "clEnq", ipi.clEnq);
    Texto(s, "CNPJProd", ipi.CNPJProd);
    Texto(s, "cSelo", ipi.cSelo);
    Inteiro(s, "qSelo", ipi.qSelo);
    Texto(s, "cEnq", ipi.cEnq);
    Valor(s, "vBC", ipi.vBC);
    Valor(s, "qUnid", ipi.qUnid);
    Valor(s, "vUnid", ipi.vUnid);
    Valor(s, "pIPI", ipi.pIPI);
    Valor(s, "vIPI", ipi.vIPI);
  }

  void EscreverII(int n, const TII& ii) {
    if (!Positivo(ii.vBc)) return;
    const std::string s = Secao("II", n, 3);
    Valor(s, "vBC", ii.vBc);
    Valor(s, "vDespAdu", ii.vDespAdu);
    Valor(s, "vII", ii.vII);
    Valor(s, "vIOF", ii.vIOF);
  }

  void EscreverPIS(int n, const TImposto& imposto) {
    const TPIS& p = imposto.PIS;
    EscreverContribuicao(Secao("PIS", n, 3), dfe::CSTPisParaCodigo(p.CST), kChavesPIS, p.vBC, p.pPIS, p.qBCProd,
                         p.vAliqProd, p.vPIS);
    const TPISST& st = imposto.PISST;
    if (!Positivo(st.vBc)) return;
    const std::string s = Secao("PISST", n, 3);
    Valor(s, "vBC", st.vBc);
    Valor(s, "pPIS", st.pPis);
    Valor(s, "qBCProd", st.qBCProd);
    Valor(s, "vAliqProd", st.vAliqProd);
    Valor(s, "vPIS", st.vPIS);
    Texto(s, "indSomaPISST", IndSomaPISSTToText(st.indSomaPISST));
  }

  void EscreverCOFINS(int n, const TImposto& imposto) {
    const TCOFINS& c = imposto.COFINS;
    EscreverContribuicao(Secao("COFINS", n, 3), dfe::CSTCofinsParaCodigo(c.CST), kChavesCOFINS, c.vBC,
                         c.pCOFINS, c.qBCProd, c.vAliqProd, c.vCOFINS);
    const TCOFINSST& st = imposto.COFINSST;
    if (!Positivo(st.vBC)) return;
    const std::string s = Secao("COFINSST", n, 3);
    Valor(s, "vBC", st.vBC);
    Valor(s, "pCOFINS", st.pCOFINS);
    Valor(s, "qBCProd", st.qBCProd);
    Valor(s, "vAliqProd", st.vAliqProd);
    Valor(s, "vCOFINS", st.vCOFINS);
    Texto(s, "indSomaCOFINSST", IndSomaCOFINSSTToText(st.indSomaCOFINSST));
  }

  void EscreverISSQN(int n, const TISSQN& iss) {
    if (!Positivo(iss.vBC)) return;
    const std::string s = Secao("ISSQN", n, 3);
    Valor(s, "vBC", iss.vBC);
    Valor(s, "vAliq", iss.vAliq);
    Valor(s, "vISSQN", iss.vISSQN);
    Inteiro(s, "cMunFG", iss.cMunFG);
    Texto(s, "cListServ", iss.cListServ);
    Texto(s, "cSitTrib", CSitTribISSQNToText(iss.cSitTrib));
    Valor(s, "vDeducao", iss.vDeducao);
    Valor(s, "vOutro", iss.vOutro);
    Valor(s, "vDescIncond", iss.vDescIncond);
    Valor(s, "vDescCond", iss.vDescCond);
    Valor(s, "vISSRet", iss.vISSRet);
    Texto(s, "indISS", IndISSToText(iss.indISS));
    Texto(s, "cServico", iss.cServico);
    Inteiro(s, "cMun", iss.cMun);
    Inteiro(s, "cPais", iss.cPais);
    Texto(s, "nProcesso", iss.nProcesso);
    Texto(s, "indIncentivo", dfe::IndIncentivoParaCodigo(iss.indIncentivo));
  }

  void EscreverIS(int n, const TgIS& is) {
    if (is.CSTIS.empty()) return;
    const std::string s = Secao("IS", n, 3);
    Texto(s, "CSTIS", is.CSTIS);
    Texto(s, "cClassTribIS", is.cClassTribIS);
    Real(s, "vBCIS", is.vBCIS);
    Real(s, "pIS", is.pIS);
    Real(s, "pISEspec", is.pISEspec);
    Texto(s, "uTrib", is.uTrib);
    Real(s, "qTrib", is.qTrib);
    Real(s, "vIS", is.vIS);
  }

  // The state, municipal and federal parts of the normal calculation share their sub-groups.
  void EscreverParteDoIBSCBS(const std::string& s, std::string_view chaveAliquota, double aliquota,
                             std::string_view chaveValor, double valor, const TgDif& dif, const TgDevTrib& dev,
                             const TgRed& red) {
    Real(s, chaveAliquota, aliquota);
    Real(s, chaveValor, valor);
    Real(s, "pDif", dif.pDif);
    Real(s, "vDif", dif.vDif);
    Real(s, "vDevTrib", dev.vDevTrib);
    Real(s, "pRedAliq", red.pRedAliq);
    Real(s, "pAliqEfet", red.pAliqEfet);
  }

  void EscreverCalculoNormal(int n, const TgIBSCBS& g) {
    const std::string s = Secao("gIBSCBS", n, 3);
    Real(s, "vBC", g.vBC);
    Real(s, "vIBS", g.vIBS);
    EscreverParteDoIBSCBS(Secao("gIBSUF", n, 3), "pIBSUF", g.gIBSUF.pIBSUF, "vIBSUF", g.gIBSUF.vIBSUF, g.gIBSUF.gDif,
                          g.gIBSUF.gDevTrib, g.gIBSUF.gRed);
    EscreverParteDoIBSCBS(Secao("gIBSMun", n, 3), "pIBSMun", g.gIBSMun.pIBSMun, "vIBSMun", g.gIBSMun.vIBSMun,
                          g.gIBSMun.gDif, g.gIBSMun.gDevTrib, g.gIBSMun.gRed);
    EscreverParteDoIBSCBS(Secao("gCBS", n, 3), "pCBS", g.gCBS.pCBS, "vCBS", g.gCBS.vCBS, g.gCBS.gDif, g.gCBS.gDevTrib,
                          g.gCBS.gRed);
    const TgTribRegular& reg = g.gTribRegular;
    if (reg.pAliqEfetRegIBSUF > 0) {
      const std::string r = Secao("gTribRegular", n, 3);
      Texto(r, "CSTReg", dfe::CSTIBSCBSParaTexto(reg.CSTReg));
      Texto(r, "cClassTribReg", reg.cClassTribReg);
      Real(r, "pAliqEfetRegIBSUF", reg.pAliqEfetRegIBSUF);
      Real(r, "vTribRegIBSUF", reg.vTribRegIBSUF);
      Real(r, "pAliqEfetRegIBSMun", reg.pAliqEfetRegIBSMun);
      Real(r, "vTribRegIBSMun", reg.vTribRegIBSMun);
      Real(r, "pAliqEfetRegCBS", reg.pAliqEfetRegCBS);
      Real(r, "vTribRegCBS", reg.vTribRegCBS);
    }
    const TgTribCompraGov& gov = g.gTribCompraGov;
    if (gov.pAliqIBSUF > 0 || gov.pAliqIBSMun > 0 || gov.pAliqCBS > 0) {
      const std::string c = Secao("gTribCompraGov", n, 3);
      Real(c, "pAliqIBSUF", gov.pAliqIBSUF);
      Real(c, "vTribIBSUF", gov.vTribIBSUF);
      Real(c, "pAliqIBSMun", gov.pAliqIBSMun);
      Real(c, "vTribIBSMun", gov.vTribIBSMun);
      Real(c, "pAliqCBS", gov.pAliqCBS);
      Real(c, "vTribCBS", gov.vTribCBS);
    }
  }

  void EscreverMonofasia(int n, const TgIBSCBSMono& m) {
    const std::string s = Secao("gIBSCBSMono", n, 3);
    Real(s, "vTotIBSMonoItem", m.vTotIBSMonoItem);
    Real(s, "vTotCBSMonoItem", m.vTotCBSMonoItem);
    const std::string p = Secao("gMonoPadrao", n, 3);
    Real(p, "qBCMono", m.gMonoPadrao.qBCMono);
    Real(p, "adRemIBS", m.gMonoPadrao.adRemIBS);
    Real(p, "adRemCBS", m.gMonoPadrao.adRemCBS);
    Real(p, "vIBSMono", m.gMonoPadrao.vIBSMono);
    Real(p, "vCBSMono", m.gMonoPadrao.vCBSMono);
    const std::string r = Secao("gMonoReten", n, 3);
    Real(r, "qBCMonoReten", m.gMonoReten.qBCMonoReten);
    Real(r, "adRemIBSReten", m.gMonoReten.adRemIBSReten);
    Real(r, "vIBSMonoReten", m.gMonoReten.vIBSMonoReten);
    Real(r, "adRemCBSReten", m.gMonoReten.adRemCBSReten);
    Real(r, "vCBSMonoReten", m.gMonoReten.vCBSMonoReten);
    const std::string t = Secao("gMonoRet", n, 3);
    Real(t, "qBCMonoRet", m.gMonoRet.qBCMonoRet);
    Real(t, "adRemIBSRet", m.gMonoRet.adRemIBSRet);
    Real(t, "vIBSMonoRet", m.gMonoRet.vIBSMonoRet);
    Real(t, "adRemCBSRet", m.gMonoRet.adRemCBSRet);
    Real(t, "vCBSMonoRet", m.gMonoRet.vCBSMonoRet);
    const std::string d = Secao("gMonoDif", n, 3);
    Real(d, "pDifIBS", m.gMonoDif.pDifIBS);
    Real(d, "vIBSMonoDif", m.gMonoDif.vIBSMonoDif);
    Real(d, "pDifCBS", m.gMonoDif.pDifCBS);
    Real(d, "vCBSMonoDif", m.gMonoDif.vCBSMonoDif);
  }

  void EscreverCreditoPresumido(const std::string& s, const TgIBSCBSCredPres& c) {
    Real(s, "pCredPres", c.pCredPres);
    if (c.vCredPres > 0)
      Real(s, "vCredPres", c.vCredPres);
    else
      Real(s, "vCredPresCondSus", c.vCredPresCondSus);
  }

  // The groups of the item's IBS/CBS by its tax situation; some only in an NF-e (model 55).
  void EscreverIBSCBS(int n, const TIBSCBS& t) {
    if (t.CST == TCSTIBSCBS::cstNenhum || t.cClassTrib.empty()) return;
    const std::string s = Secao("IBSCBS", n, 3);
    const std::string cst = dfe::CSTIBSCBSParaTexto(t.CST);
    Texto(s, "CST", cst);
    Texto(s, "cClassTrib", t.cClassTrib);
    Texto(s, "indDoacao", dfe::IndicadorExParaCodigo(t.indDoacao));
    const bool nfe = NFe.Ide.modelo == 55;
    if (cst == "000" || cst == "200" || cst == "220" || cst == "510" ||
        (nfe && (cst == "515" || cst == "550" || cst == "830"))) {
      EscreverCalculoNormal(n, t.gIBSCBS);
    } else if (cst == "620") {
      EscreverMonofasia(n, t.gIBSCBSMono);
    } else if (cst == "800" && nfe) {
      const std::string g = Secao("gTransfCred", n, 3);
      Real(g, "vIBS", t.gTransfCred.vIBS);
      Real(g, "vCBS", t.gTransfCred.vCBS);
    } else if (cst == "811" && nfe) {
      const std::string g = Secao("gAjusteCompet", n, 3);
      Data(g, "competApur", t.gAjusteCompet.competApur);
      Real(g, "vIBS", t.gAjusteCompet.vIBS);
      Real(g, "vCBS", t.gAjusteCompet.vCBS);
    }
    if (t.gEstornoCred.vIBSEstCred > 0 || t.gEstornoCred.vCBSEstCred > 0) {
      const std::string g = Secao("gEstornoCred", n, 3);
      Real(g, "vIBSEstCred", t.gEstornoCred.vIBSEstCred);
      Real(g, "vCBSEstCred", t.gEstornoCred.vCBSEstCred);
    }
    const TgCredPresOper& op = t.gCredPresOper;
    if (op.cCredPres != TcCredPres::cpNenhum) {
      const std::string g = Secao("gCredPresOper", n, 3);
      Real(g, "vBCCredPres", op.vBCCredPres);
      Texto(g, "cCredPres", dfe::CCredPresParaTexto(op.cCredPres));
      if (op.gIBSCredPres.pCredPres > 0) EscreverCreditoPresumido(Secao("gIBSCredPres", n, 3), op.gIBSCredPres);
      if (op.gCBSCredPres.pCredPres > 0) EscreverCreditoPresumido(Secao("gCBSCredPres", n, 3), op.gCBSCredPres);
    } else {
      // Without a presumed credit of the operation, the free-trade zone's group stands in its
      // place whatever it holds.
      const std::string g = Secao("gCredPresIBSZFM", n, 3);
      Data(g, "competApur", t.gCredPresIBSZFM.competApur);
      Texto(g, "tpCredPresIBSZFM", TpCredPresIBSZFMToText(t.gCredPresIBSZFM.tpCredPresIBSZFM));
      Real(g, "vCredPresIBSZFM", t.gCredPresIBSZFM.vCredPresIBSZFM);
    }
  }

  // ---- Totals ------------------------------------------------------------------------------

  void EscreverTotal() {
    const std::string s = "Total";
    const TICMSTot& t = NFe.Total.ICMSTot;
    Valor(s, "vBC", t.vBC);
    Valor(s, "vICMS", t.vICMS);
    Valor(s, "vICMSDeson", t.vICMSDeson);
    Valor(s, "vFCP", t.vFCP);
    Valor(s, "vBCST", t.vBCST);
    Valor(s, "vST", t.vST);
    Valor(s, "vFCPST", t.vFCPST);
    Valor(s, "vFCPSTRet", t.vFCPSTRet);
    Valor(s, "qBCMono", t.qBCMono);
    Valor(s, "vICMSMono", t.vICMSMono);
    Valor(s, "qBCMonoReten", t.qBCMonoReten);
    Valor(s, "vICMSMonoReten", t.vICMSMonoReten);
    Valor(s, "qBCMonoRet", t.qBCMonoRet);
    Valor(s, "vICMSMonoRet", t.vICMSMonoRet);
    Valor(s, "vProd", t.vProd);
    Valor(s, "vFrete", t.vFrete);
    Valor(s, "vSeg", t.vSeg);
    Valor(s, "vDesc", t.vDesc);
    Valor(s, "vII", t.vII);
    Valor(s, "vIPI", t.vIPI);
    Valor(s, "vIPIDevol", t.vIPIDevol);
    Valor(s, "vPIS", t.vPIS);
    Valor(s, "vCOFINS", t.vCOFINS);
    Valor(s, "vOutro", t.vOutro);
    Valor(s, "vNF", t.vNF);
    Valor(s, "vTotTrib", t.vTotTrib);
    Valor(s, "vFCPUFDest", t.vFCPUFDest);
    Valor(s, "vICMSUFDest", t.vICMSUFDest);
    Valor(s, "vICMSUFRemet", t.vICMSUFRemet);
    Real(s, "vNFTot", NFe.Total.vNFTot);
    EscreverTotaisDaReforma();
  }

  // The totals of the reform: each group when it holds a value, and the group of IBS and CBS
  // when it has a base or any of its groups is written, so that the totals of a document
  // without a base (single-phase fuel only) or with only a presumed credit or a returned tax
  // are not lost.
  void EscreverTotaisDaReforma() {
    const TTotal& total = NFe.Total;
    if (total.ISTot.vIS > 0) Real("ISTot", "vIS", total.ISTot.vIS);
    const TIBSCBSTot& t = total.IBSCBSTot;
    const TgIBSTot& ibs = t.gIBS;
    const TgCBSTot& cbs = t.gCBS;
    const TgMono& m = t.gMono;
    const bool comIBS = ibs.vIBS > 0 || ibs.vCredPres > 0 || ibs.vCredPresCondSus > 0 || ibs.gIBSUFTot.vDif > 0 ||
                        ibs.gIBSUFTot.vDevTrib > 0 || ibs.gIBSUFTot.vIBSUF > 0 || ibs.gIBSMunTot.vDif > 0 ||
                        ibs.gIBSMunTot.vDevTrib > 0 || ibs.gIBSMunTot.vIBSMun > 0;
    const bool comCBS =
        cbs.vCBS > 0 || cbs.vDif > 0 || cbs.vDevTrib > 0 || cbs.vCredPres > 0 || cbs.vCredPresCondSus > 0;
    const bool comMono = m.vIBSMono > 0 || m.vCBSMono > 0 || m.vIBSMonoReten > 0 || m.vCBSMonoReten > 0 ||
                         m.vIBSMonoRet > 0 || m.vCBSMonoRet > 0;
    const bool comEstorno = t.gEstornoCred.vIBSEstCred > 0 || t.gEstornoCred.vCBSEstCred > 0;
    if (!(t.vBCIBSCBS > 0 || comIBS || comCBS || comMono || comEstorno)) return;
    Real("IBSCBSTot", "vBCIBSCBS", t.vBCIBSCBS);
    if (comIBS) {
      Real("gIBS", "vIBS", ibs.vIBS);
      Real("gIBS", "vCredPres", ibs.vCredPres);
      Real("gIBS", "vCredPresCondSus", ibs.vCredPresCondSus);
      Real("gIBSUFTot", "vDif", ibs.gIBSUFTot.vDif);
      Real("gIBSUFTot", "vDevTrib", ibs.gIBSUFTot.vDevTrib);
      Real("gIBSUFTot", "vIBSUF", ibs.gIBSUFTot.vIBSUF);
      Real("gIBSMunTot", "vDif", ibs.gIBSMunTot.vDif);
      Real("gIBSMunTot", "vDevTrib", ibs.gIBSMunTot.vDevTrib);
      Real("gIBSMunTot", "vIBSMun", ibs.gIBSMunTot.vIBSMun);
    }
    if (comCBS) {
      Real("gCBSTot", "vDif", cbs.vDif);
      Real("gCBSTot", "vDevTrib", cbs.vDevTrib);
      Real("gCBSTot", "vCBS", cbs.vCBS);
      Real("gCBSTot", "vCredPres", cbs.vCredPres);
      Real("gCBSTot", "vCredPresCondSus", cbs.vCredPresCondSus);
    }
    if (comMono) {
      Real("gMono", "vIBSMono", m.vIBSMono);
      Real("gMono", "vCBSMono", m.vCBSMono);
      Real("gMono", "vIBSMonoReten", m.vIBSMonoReten);
      Real("gMono", "vCBSMonoReten", m.vCBSMonoReten);
      Real("gMono", "vIBSMonoRet", m.vIBSMonoRet);
      Real("gMono", "vCBSMonoRet", m.vCBSMonoRet);
    }
    if (comEstorno) {
      Real("gEstornoCredTot", "vIBSEstCred", t.gEstornoCred.vIBSEstCred);
      Real("gEstornoCredTot", "vCBSEstCred", t.gEstornoCred.vCBSEstCred);
    }
  }

  void EscreverISSQNtot() {
    const std::string s = "ISSQNtot";
    const TISSQNtot& t = NFe.Total.ISSQNtot;
    Valor(s, "vServ", t.vServ);
    Valor(s, "vBC", t.vBC);
    Valor(s, "vISS", t.vISS);
    Valor(s, "vPIS", t.vPIS);
    Valor(s, "vCOFINS", t.vCOFINS);
    DataHora(s, "dCompet", t.dCompet);
    Valor(s, "vDeducao", t.vDeducao);
    Valor(s, "vOutro", t.vOutro);
    Valor(s, "vDescIncond", t.vDescIncond);
    Valor(s, "vDescCond", t.vDescCond);
    Valor(s, "vISSRet", t.vISSRet);
    Texto(s, "cRegTrib", dfe::RegTribISSQNParaCodigo(t.cRegTrib));
  }

  // ---- Payment -----------------------------------------------------------------------------

  // The change of the whole payment goes once, as the last key of the last payment.
  void EscreverPagamentos() {
    std::string s;
    for (int i = 0; i < NFe.pag.Count(); ++i) {
      const TpagCollectionItem& p = *NFe.pag[i];
      s = Secao("pag", i + 1, 3);
      Texto(s, "tPag", TPagToText(p.tPag));
      Texto(s, "xPag", p.xPag);
      Valor(s, "vPag", p.vPag);
      DataHora(s, "dPag", p.dPag);
      Texto(s, "CNPJPag", p.CNPJPag);
      Texto(s, "UFPag", p.UFPag);
      Texto(s, "indPag", IndicadorPagamentoToText(p.indPag));
      Texto(s, "tpIntegra", dfe::TpIntegraParaCodigo(p.tpIntegra));
      Texto(s, "CNPJ", p.CNPJ);
      Texto(s, "tBand", TBandToText(p.tBand));
      Texto(s, "cAut", p.cAut);
      Texto(s, "CNPJReceb", p.CNPJReceb);
      Texto(s, "idTermPag", p.idTermPag);
    }
    if (!s.empty()) Valor(s, "vTroco", NFe.pag.vTroco);
  }

  // ---- Closing groups ----------------------------------------------------------------------

  void EscreverDadosAdicionais() {
    Texto("infIntermed", "CNPJ", NFe.infIntermed.CNPJ);
    Texto("infIntermed", "idCadIntTran", NFe.infIntermed.idCadIntTran);
    EscreverObservacoes(kChavesObservacoes, true);  // a process reference with its act type
  }

  // The export group is written when it has a place of shipment. The older state key goes
  // only when filled: present and empty, it would hide the exit state from the reader, which
  // looks at that key first, and the group would not be read back. The purchase group is
  // written when any of its three references is filled, as the reader reads it.
  void EscreverExportaECompra() {
    const TExporta& e = NFe.exporta;
    if (!e.UFembarq.empty() || !e.UFSaidaPais.empty()) {
      const std::string s = "Exporta";
      if (!e.UFembarq.empty()) Texto(s, "UFembarq", e.UFembarq);
      Texto(s, "xLocEmbarq", e.xLocEmbarq);
      Texto(s, "UFSaidaPais", e.UFSaidaPais);
      Texto(s, "xLocExporta", e.xLocExporta);
      Texto(s, "xLocDespacho", e.xLocDespacho);
    }
    const TCompra& c = NFe.compra;
    if (!c.xNEmp.empty() || !c.xPed.empty() || !c.xCont.empty()) {
      const std::string s = "Compra";
      Texto(s, "xNEmp", c.xNEmp);
      Texto(s, "xPed", c.xPed);
      Texto(s, "xCont", c.xCont);
    }
  }

  void EscreverFechamento() {
    Texto("infNFeSupl", "qrCode", NFe.infNFeSupl.qrCode);
    Texto("infNFeSupl", "urlChave", NFe.infNFeSupl.urlChave);
    const std::string s = "infRespTec";
    Texto(s, "CNPJ", NFe.infRespTec.CNPJ);
    Texto(s, "xContato", NFe.infRespTec.xContato);
    Texto(s, "email", NFe.infRespTec.email);
    Texto(s, "fone", NFe.infRespTec.fone);
    const Tagropecuario& agro = NFe.agropecuario;
    for (int i = 0; i < agro.defensivo.Count(); ++i) {
      const std::string d = Secao("defensivo", i + 1, 2);
      Texto(d, "nReceituario", agro.defensivo[i]->nReceituario);
      Texto(d, "CPFRespTec", agro.defensivo[i]->CPFRespTec);
    }
    const TguiaTransito& guia = agro.guiaTransito;
    if (guia.tpGuia != TtpGuia::tpgNenhum) {
      const std::string g = "guiaTransito";
      Texto(g, "UFGuia", guia.UFGuia);
      Texto(g, "tpGuia", TpGuiaToText(guia.tpGuia));
      Texto(g, "serieGuia", guia.serieGuia);
      Texto(g, "nGuia", guia.nGuia);
    }
  }

  TTextoIni& Ini;
};

}  // namespace

TNFeIniWriter::TNFeIniWriter(TNFe* AOwner) : NFe(AOwner) {}

std::string TNFeIniWriter::GravarIni() const {
  if (!dfe::ChaveAcessoValida(NFe->infNFe.ID))
    throw EOrvoNFeException("NFe Inconsistente para gerar INI. Chave Inválida.");
  TTextoIni ini;
  TEscrita(*NFe, ini).Escrever();
  return ini.Texto();
}

}  // namespace orvo::nfe
