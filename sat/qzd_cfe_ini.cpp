#include "sat/qzd_cfe_ini.h"

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "dfe/qzd_conversao.h"
#include "foundation/base.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/ini_form_lookup.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::sat {

namespace {

using Nomes = rtl::IniFormLookup::Names;

// The value that ends a numbered list when its stop key is absent.
constexpr std::string_view kFim = "FIM";

std::string Numero3(int n) {
  std::string s = std::to_string(n);
  return s.size() < 3 ? std::string(3 - s.size(), '0') + s : s;
}

std::string Secao(std::string_view prefixo, int numero) { return std::string(prefixo) + Numero3(numero); }

// The values of the form. Of several names, the first present in the section is read (so the
// element name, given first, wins over the long name).
class TFormulario {
 public:
  explicit TFormulario(const rtl::TMemIniFile& ini) : FBusca(ini) {}

  const std::string* Valor(std::string_view secao, Nomes nomes) const { return FBusca.Find(secao, nomes); }
  bool Existe(std::string_view secao) const { return FBusca.SectionExists(secao); }

  std::string Texto(std::string_view secao, Nomes nomes, std::string_view padrao = {}) const {
    const std::string* v = Valor(secao, nomes);
    return v ? *v : std::string(padrao);
  }
  // An integer; the default when absent or blank. A text that is no whole number raises
  // "[Identificacao] nCFe="1a": não é um número inteiro", never the default in its place.
  int32_t Inteiro(std::string_view secao, Nomes nomes, int32_t padrao = 0) const {
    const auto [v, nome] = Achado(secao, nomes);
    if (v == nullptr || rtl::Trim(*v).empty()) return padrao;
    int32_t lido = 0;
    if (!rtl::TryStrToIntDecimal(rtl::Trim(*v), lido)) foundation::ErroInteiroDoIni(secao, nome, rtl::Trim(*v));
    return lido;
  }
  // A decimal with "." or ","; the default when absent, zero when blank. A text that is no number
  // raises "[Produto001] vUnCom="1,2x": não é um número".
  double Decimal(std::string_view secao, Nomes nomes, double padrao = 0) const {
    const auto [v, nome] = Achado(secao, nomes);
    return v ? DecimalDoTexto(secao, nome, *v) : padrao;
  }
  static double DecimalDoTexto(std::string_view secao, std::string_view nome, const std::string& valor) {
    return foundation::DecimalDoTextoDoIni(secao, nome, rtl::Trim(valor), 0);
  }
  // A code through its look-up table, `padrao` the code of an absent key; a blank one is converted
  // as the table converts an empty text. A code without an entry raises "[ICMS001] CST="7": não é
  // um código aceito", never the table's first value in its place.
  template <class F>
  auto Codigo(std::string_view secao, Nomes nomes, F conversao, std::string_view padrao = {}) const {
    const auto [v, nome] = Achado(secao, nomes);
    bool ok = false;
    const auto lido = conversao(ok, v ? std::string_view(*v) : padrao);
    if (!ok && v != nullptr && !rtl::Trim(*v).empty())
      throw foundation::EOrvoException("[" + std::string(secao) + "] " + std::string(nome) + "=\"" + rtl::Trim(*v) +
                                       "\": não é um código aceito");
    return lido;
  }
  // A date with an optional time of day in the fixed Brazilian format, when the key is there and
  // not blank; one that is no date raises "[Identificacao] dEmi="31/02/2024": não é uma data válida".
  bool DataHora(std::string_view secao, Nomes nomes, TDateTime& valor) const {
    const auto [v, nome] = Achado(secao, nomes);
    if (v == nullptr || rtl::Trim(*v).empty()) return false;
    if (!rtl::TryStrToDateTime(rtl::Trim(*v), valor, rtl::BrazilianFormatSettings()))
      foundation::ErroDataDoIni(secao, nome, rtl::Trim(*v));
    return true;
  }
  bool Hora(std::string_view secao, Nomes nomes, TDateTime& valor) const {
    const auto [v, nome] = Achado(secao, nomes);
    if (v == nullptr || rtl::Trim(*v).empty()) return false;
    if (!rtl::TryStrToTime(rtl::Trim(*v), valor, rtl::BrazilianFormatSettings()))
      throw foundation::EOrvoException("[" + std::string(secao) + "] " + std::string(nome) + "=\"" + rtl::Trim(*v) +
                                       "\": não é uma hora válida");
    return true;
  }

 private:
  // The value of the first of the names present, with that name.
  std::pair<const std::string*, std::string_view> Achado(std::string_view secao, Nomes nomes) const {
    for (const std::string_view nome : nomes)
      if (const std::string* v = FBusca.Find(secao, {nome})) return {v, nome};
    return {nullptr, {}};
  }

  rtl::IniFormLookup FBusca;
};

class TLeituraIni {
 public:
  TLeituraIni(const rtl::TMemIniFile& ini, TCFe& cfe) : ini(ini), CFe(cfe) {}

  void Ler() {
    CFe.infCFe.versaoDadosEnt = ini.Decimal("infCFe", {"versao"}, CFe.infCFe.versaoDadosEnt.ToDouble());
    LerIdentificacao();
    LerEmitente();
    LerDestinatarioEEntrega();
    LerItens();
    LerTotais();
    LerPagamentos();
    CFe.InfAdic.infCpl = ini.Texto("DadosAdicionais", {"infCpl", "Complemento"});
    LerObservacoes();
  }

 private:
  void LerIdentificacao() {
    Tide& ide = CFe.ide;
    const std::string s = "Identificacao";
    const std::string uf = ini.Texto("Emitente", {"UF"}, foundation::CodigoParaSiglaUF(ide.cUF));
    ide.cUF = ini.Inteiro(s, {"cUF"}, foundation::SiglaUFParaCodigo(uf));
    ide.cNF = ini.Inteiro(s, {"cNF", "Codigo"}, ide.cNF);
    ide.modelo = ini.Inteiro(s, {"mod", "Modelo"}, ide.modelo);
    ide.nserieSAT = ini.Inteiro(s, {"nserieSAT"}, ide.nserieSAT);
    ide.nCFe = ini.Inteiro(s, {"nCFe", "nNF"}, ide.nCFe);
    TDateTime lida = 0;
    if (ini.DataHora(s, {"dhEmi", "dEmi", "Emissao"}, lida)) ide.SetdEmi(rtl::DateOf(lida));
    if (ini.Valor(s, {"dhEmi"}) != nullptr) {
      if (ini.DataHora(s, {"dhEmi"}, lida)) ide.SethEmi(rtl::TimeOf(lida));
    } else if (ini.Hora(s, {"hEmi"}, lida)) {
      ide.SethEmi(lida);
    }
    ide.cDV = ini.Inteiro(s, {"cDV"}, ide.cDV);
    ide.tpAmb = ini.Codigo(s, {"tpAmb"}, dfe::CodigoParaTipoAmbiente, dfe::TipoAmbienteParaCodigo(ide.tpAmb));
    ide.CNPJ = ini.Texto(s, {"CNPJ"}, ide.CNPJ);
    ide.signAC = ini.Texto(s, {"signAC"}, ide.signAC);
    ide.assinaturaQRCODE = ini.Texto(s, {"assinaturaQRCODE"}, ide.assinaturaQRCODE);
    ide.numeroCaixa = ini.Inteiro(s, {"numeroCaixa"}, ide.numeroCaixa);
  }

  void LerEmitente() {
    TEmit& e = CFe.Emit;
    const std::string s = "Emitente";
    e.CNPJ = ini.Texto(s, {"CNPJ", "CNPJCPF"}, e.CNPJ);
    e.xNome = ini.Texto(s, {"xNome", "Razao"}, e.xNome);
    e.xFant = ini.Texto(s, {"xFant", "Fantasia"}, e.xFant);
    e.IE = ini.Texto(s, {"IE"}, e.IE);
    e.IM = ini.Texto(s, {"IM"}, e.IM);
    // "0" is an older code of the normal regime.
    const std::string regime = ini.Texto(s, {"cRegTrib"}, dfe::RegTribParaCodigo(e.cRegTrib));
    e.cRegTrib = regime == "0" ? dfe::TRegTrib::RTRegimeNormal
                               : ini.Codigo(s, {"cRegTrib"}, dfe::CodigoParaRegTrib, dfe::RegTribParaCodigo(e.cRegTrib));
    e.cRegTribISSQN =
        ini.Codigo(s, {"cRegTribISSQN"}, dfe::CodigoParaRegTribISSQN, dfe::RegTribISSQNParaCodigo(e.cRegTribISSQN));
    e.indRatISSQN =
        ini.Codigo(s, {"indRatISSQN"}, dfe::CodigoParaIndRatISSQN, dfe::IndRatISSQNParaCodigo(e.indRatISSQN));
    TenderEmit& end = e.EnderEmit;
    end.xLgr = ini.Texto(s, {"xLgr", "Logradouro"}, end.xLgr);
    end.nro = ini.Texto(s, {"nro", "Numero"}, end.nro);
    end.xCpl = ini.Texto(s, {"xCpl", "Complemento"}, end.xCpl);
    end.xBairro = ini.Texto(s, {"xBairro", "Bairro"}, end.xBairro);
    end.xMun = ini.Texto(s, {"xMun", "Cidade"}, end.xMun);
    end.CEP = ini.Inteiro(s, {"CEP"}, end.CEP);
  }

  void LerDestinatarioEEntrega() {
    CFe.Dest.CNPJCPF = ini.Texto("Destinatario", {"CNPJ", "CNPJCPF", "CPF"});
    CFe.Dest.xNome = ini.Texto("Destinatario", {"xNome", "NomeRazao"});
    const std::string s = "Entrega";
    if (ini.Texto(s, {"xLgr"}).empty()) return;
    TEntrega& e = CFe.Entrega;
    e.xLgr = ini.Texto(s, {"xLgr"});
    e.nro = ini.Texto(s, {"nro"});
    e.xCpl = ini.Texto(s, {"xCpl"});
    e.xBairro = ini.Texto(s, {"xBairro"});
    e.xMun = ini.Texto(s, {"xMun"});
    e.UF = ini.Texto(s, {"UF"});
  }

  void LerItens() {
    for (int i = 1; i <= 999; ++i) {
      const std::string s = Secao("Produto", i);
      if (ini.Texto(s, {"Codigo", "cProd"}, kFim) == kFim) break;
      TDetCollectionItem& item = *CFe.Det.New();
      item.nItem = i;
      item.infAdProd = ini.Texto(s, {"infAdProd"});
      TProd& p = item.Prod;
      p.cProd = ini.Texto(s, {"cProd", "Codigo"});
      p.cEAN = ini.Texto(s, {"cEAN", "EAN"});
      p.xProd = ini.Texto(s, {"xProd", "Descricao"});
      p.NCM = ini.Texto(s, {"NCM"});
      p.CEST = ini.Texto(s, {"CEST"});
      p.CFOP = ini.Texto(s, {"CFOP"});
      p.uCom = ini.Texto(s, {"uCom", "Unidade"});
      p.EhCombustivel = ini.Inteiro(s, {"Combustivel"}) == 1;
      p.qCom = ini.Decimal(s, {"qCom", "Quantidade"});
      p.vUnCom = ini.Decimal(s, {"vUnCom", "ValorUnitario"});
      p.vProd = ini.Decimal(s, {"vProd", "ValorTotal"});
      p.indRegra = ini.Codigo(s, {"indRegra"}, dfe::CodigoParaIndRegra, "A");
      p.vDesc = ini.Decimal(s, {"vDesc", "ValorDesconto"});
      p.vOutro = ini.Decimal(s, {"vOutro"});
      p.vItem = ini.Decimal(s, {"vItem"});
      p.vRatDesc = ini.Decimal(s, {"vRatDesc"});
      p.vRatAcr = ini.Decimal(s, {"vRatAcr"});
      item.Imposto.vItem12741 = ini.Decimal(s, {"vItem12741", "vTotTrib"});
      for (int j = 1; j <= 999; ++j) {
        const std::string so = "OBSFISCODET" + Numero3(i) + Numero3(j);
        const std::string campo = ini.Texto(so, {"xCampoDet"});
        if (campo.empty()) break;
        TobsFiscoDetCollectionItem& obs = *p.obsFiscoDet.New();
        obs.xCampoDet = campo;
        obs.xTextoDet = ini.Texto(so, {"xTextoDet"});
      }
      LerImpostos(i, item.Imposto);
    }
  }

  // The substitution groups are read when their base or their quantity is there, under
  // either kind of name.
  bool TemST(const std::string& s) const {
    return ini.Texto(s, {"ValorBase"}, "F") + ini.Texto(s, {"Quantidade"}, "IM") != kFim ||
           ini.Texto(s, {"vBC"}, "F") + ini.Texto(s, {"qBCProd"}, "IM") != kFim;
  }

  void LerImpostos(int i, TImposto& imp) {
    std::string s = Secao("ICMS", i);
    if (ini.Texto(s, {"CST", "CSOSN"}, kFim) != kFim) {
      imp.ICMS.orig = ini.Codigo(s, {"orig", "Origem"}, dfe::CodigoParaOrigemMercadoria, "0");
      imp.ICMS.CST = ini.Codigo(s, {"CST"}, dfe::CodigoParaCSTIcms, "00");
      imp.ICMS.CSOSN = ini.Codigo(s, {"CSOSN"}, dfe::CodigoParaCSOSNIcms);
      imp.ICMS.pICMS = ini.Decimal(s, {"pICMS", "Aliquota"});
      imp.ICMS.vICMS = ini.Decimal(s, {"vICMS", "Valor"});
    }
    s = Secao("PIS", i);
    if (ini.Texto(s, {"CST"}, kFim) != kFim) {
      TPIS& p = imp.PIS;
      p.CST = ini.Codigo(s, {"CST"}, dfe::CodigoParaCSTPis, "01");
      p.vBC = ini.Decimal(s, {"vBC", "ValorBase"});
      p.pPIS = ini.Decimal(s, {"pPIS", "Aliquota"});
      p.qBCProd = ini.Decimal(s, {"qBCProd", "Quantidade"});
      p.vAliqProd = ini.Decimal(s, {"vAliqProd", "ValorAliquota"});
      p.vPIS = ini.Decimal(s, {"vPIS", "Valor"});
    }
    s = Secao("PISST", i);
    if (TemST(s)) {
      TPISST& p = imp.PISST;
      p.vBc = ini.Decimal(s, {"vBC", "ValorBase"});
      p.pPis = ini.Decimal(s, {"pPis", "AliquotaPerc"});
      p.qBCProd = ini.Decimal(s, {"qBCProd", "Quantidade"});
      p.vAliqProd = ini.Decimal(s, {"vAliqProd", "AliquotaValor"});
      p.vPIS = ini.Decimal(s, {"vPIS", "ValorPISST"});
    }
    s = Secao("COFINS", i);
    if (ini.Texto(s, {"CST"}, kFim) != kFim) {
      TCOFINS& c = imp.COFINS;
      c.CST = ini.Codigo(s, {"CST"}, dfe::CodigoParaCSTCofins, "01");
      c.vBC = ini.Decimal(s, {"vBC", "ValorBase"});
      c.pCOFINS = ini.Decimal(s, {"pCOFINS", "Aliquota"});
      c.qBCProd = ini.Decimal(s, {"qBCProd", "Quantidade"});
      c.vAliqProd = ini.Decimal(s, {"vAliqProd", "ValorAliquota"});
      c.vCOFINS = ini.Decimal(s, {"vCOFINS", "Valor"});
    }
    s = Secao("COFINSST", i);
    if (TemST(s)) {
      TCOFINSST& c = imp.COFINSST;
      c.vBC = ini.Decimal(s, {"vBC", "ValorBase"});
      c.pCOFINS = ini.Decimal(s, {"pCOFINS", "AliquotaPerc"});
      c.qBCProd = ini.Decimal(s, {"qBCProd", "Quantidade"});
      c.vAliqProd = ini.Decimal(s, {"vAliqProd", "AliquotaValor"});
      c.vCOFINS = ini.Decimal(s, {"vCOFINS", "ValorCOFINSST"});
    }
    s = Secao("ISSQN", i);
    if (ini.Existe(s)) {
      TISSQN& q = imp.ISSQN;
      q.vDeducISSQN = ini.Decimal(s, {"vDeducISSQN"});
      q.vBC = ini.Decimal(s, {"vBC", "ValorBase"});
      q.vAliq = ini.Decimal(s, {"vAliq", "Aliquota"});
      q.vISSQN = ini.Decimal(s, {"vISSQN", "ValorISSQN"});
      q.cMunFG = ini.Inteiro(s, {"cMunFG", "MunicipioFatoGerador"});
      q.cListServ = ini.Texto(s, {"cListServ", "CodigoServico"});
      q.cServTribMun = ini.Texto(s, {"cServTribMun"});
      q.cNatOp = ini.Inteiro(s, {"cNatOp"});
      q.indIncFisc = ini.Codigo(s, {"indIncFisc"}, dfe::CodigoParaIndIncentivo, "0");
    }
  }

  // A total of section Total under its element name, else of its own section under the long
  // name.
  double TotalOu(std::string_view chave, std::string_view secao, std::string_view nomeLongo) const {
    if (const std::string* v = ini.Valor("Total", {chave})) return TFormulario::DecimalDoTexto("Total", chave, *v);
    return ini.Decimal(secao, {nomeLongo});
  }
  // An ISSQN total: the element name in section ISSQNtot (where the writer puts it) first, so
  // the ISSQN totals of a written form are not taken from the ICMS totals of section Total.
  double TotalISSQN(std::string_view chave, std::string_view nomeLongo) const {
    if (const std::string* v = ini.Valor("ISSQNtot", {chave})) return TFormulario::DecimalDoTexto("ISSQNtot", chave, *v);
    return TotalOu(chave, "ISSQNtot", nomeLongo);
  }

  void LerTotais() {
    const std::string s = "Total";
    TTotal& t = CFe.Total;
    t.ICMSTot.vICMS = ini.Decimal(s, {"vICMS", "ValorICMS"});
    t.ICMSTot.vProd = ini.Decimal(s, {"vProd", "ValorProduto"});
    t.ICMSTot.vDesc = ini.Decimal(s, {"vDesc", "ValorDesconto"});
    t.ICMSTot.vPIS = ini.Decimal(s, {"vPIS", "ValorPIS"});
    t.ICMSTot.vCOFINS = ini.Decimal(s, {"vCOFINS", "ValorCOFINS"});
    t.ICMSTot.vPISST = ini.Decimal(s, {"vPISST", "ValorPISST"});
    t.ICMSTot.vCOFINSST = ini.Decimal(s, {"vCOFINSST", "ValorCOFINSST"});
    t.ICMSTot.vOutro = ini.Decimal(s, {"vOutro", "ValorOutrasDespesas"});
    t.vCFe = ini.Decimal(s, {"vCFe", "ValorNota"});
    t.vCFeLei12741 = ini.Decimal(s, {"vCFeLei12741", "vTotTrib"});
    t.ISSQNtot.vBC = TotalISSQN("vBC", "ValorBaseISS");
    t.ISSQNtot.vISS = TotalISSQN("vISS", "ValorISSQN");
    t.ISSQNtot.vPIS = TotalISSQN("vPIS", "ValorPISISS");
    t.ISSQNtot.vCOFINS = TotalISSQN("vCOFINS", "ValorCONFINSISS");
    t.ISSQNtot.vPISST = TotalISSQN("vPISST", "ValorPISISSST");
    t.ISSQNtot.vCOFINSST = TotalISSQN("vCOFINSST", "ValorCONFINSISSST");
    t.DescAcrEntr.vAcresSubtot = TotalOu("vAcresSubtot", "DescAcrEntr", "vAcresSubtot");
    t.DescAcrEntr.vDescSubtot = TotalOu("vDescSubtot", "DescAcrEntr", "vDescSubtot");
    // The change of section Total, else the one the writer repeats in every payment section.
    CFe.Pagto.vTroco = ini.Decimal(s, {"vTroco"}, ini.Decimal("pag001", {"vTroco"}));
  }

  void LerPagamentos() {
    const bool comAutorizacao = CFe.infCFe.versaoDadosEnt >= Currency(0.09);
    for (int i = 1; i <= 999; ++i) {
      std::string s = Secao("pag", i);
      std::string cMP = ini.Texto(s, {"cMP"});
      if (cMP.empty()) {
        s = Secao("Pagto", i);
        cMP = ini.Texto(s, {"cMP"});
      }
      if (cMP.empty()) break;
      TMPCollectionItem& pag = *CFe.Pagto.New();
      pag.cMP = ini.Codigo(s, {"cMP"}, dfe::CodigoParaMeioPagamento);
      pag.vMP = ini.Decimal(s, {"vMP", "vPag"});
      pag.cAdmC = ini.Inteiro(s, {"cAdmC"});
      if (comAutorizacao) pag.cAut = ini.Texto(s, {"cAut"});
    }
  }

  void LerObservacoes() {
    TobsFiscoCollection& lista = CFe.infCFe.versaoDadosEnt <= Currency(0.07) ? CFe.InfAdic.obsFisco : CFe.obsFisco;
    for (int i = 1; i <= 999; ++i) {
      const std::string s = Secao("ObsFisco", i);
      const std::string campo = ini.Texto(s, {"xCampo", "Campo"}, kFim);
      if (campo == kFim || campo.empty()) break;
      TobsFiscoCollectionItem& obs = *lista.New();
      obs.xCampo = campo;
      obs.xTexto = ini.Texto(s, {"xTexto", "Texto"});
    }
  }

  const TFormulario ini;
  TCFe& CFe;
};

// ---- Writing -----------------------------------------------------------------------------------

std::string Decimal(Currency valor) { return rtl::FloatToStr(valor.ToDouble(), rtl::BrazilianFormatSettings()); }
std::string Real(double valor) { return rtl::FloatToStr(valor, rtl::BrazilianFormatSettings()); }

}  // namespace

bool TCFe::LoadFromIni(std::string_view IniArquivoOuString) {
  rtl::TMemIniFile arquivo;
  foundation::CarregarIniDeArquivoOuTexto(IniArquivoOuString, arquivo);
  try {
    TLeituraIni(arquivo, *this).Ler();
    return true;
  } catch (...) {
    Clear();
    return false;
  }
}

std::string GerarCFeIni(const TCFe& ACFe) {
  rtl::TMemIniFile ini;
  auto w = [&ini](std::string_view s, std::string_view k, std::string_view v) { ini.WriteString(s, k, v); };
  auto i = [&ini](std::string_view s, std::string_view k, int32_t v) { ini.WriteString(s, k, std::to_string(v)); };

  w("infCFe", "ID", ACFe.infCFe.ID);
  w("infCFe", "VersaoDadosEnt", Decimal(ACFe.infCFe.versaoDadosEnt));
  w("infCFe", "versao", Decimal(ACFe.infCFe.versao));
  i("infCFe", "versaoSB", ACFe.infCFe.versaoSB);

  const Tide& ide = ACFe.ide;
  std::string s = "Identificacao";
  i(s, "cUF", ide.cUF);
  i(s, "cNF", ide.cNF);
  i(s, "mod", ide.modelo);
  i(s, "nserieSAT", ide.nserieSAT);
  i(s, "nCFe", ide.nCFe);
  w(s, "dhEmi", rtl::DateTimeToStr(ide.dEmi() + ide.hEmi(), rtl::BrazilianFormatSettings()));
  i(s, "cDV", ide.cDV);
  w(s, "tpAmb", dfe::TipoAmbienteParaCodigo(ide.tpAmb));
  w(s, "CNPJ", ide.CNPJ);
  w(s, "signAC", ide.signAC);
  w(s, "assinaturaQRCODE", ide.assinaturaQRCODE);
  i(s, "numeroCaixa", ide.numeroCaixa);

  const TEmit& e = ACFe.Emit;
  s = "Emitente";
  w(s, "CNPJ", e.CNPJ);
  w(s, "xNome", e.xNome);
  w(s, "xFant", e.xFant);
  w(s, "xLgr", e.EnderEmit.xLgr);
  w(s, "nro", e.EnderEmit.nro);
  w(s, "xCpl", e.EnderEmit.xCpl);
  w(s, "xBairro", e.EnderEmit.xBairro);
  w(s, "xMun", e.EnderEmit.xMun);
  i(s, "CEP", e.EnderEmit.CEP);
  w(s, "IE", e.IE);
  w(s, "IM", e.IM);
  w(s, "cRegTrib", dfe::RegTribParaCodigo(e.cRegTrib));
  w(s, "cRegTribISSQN", dfe::RegTribISSQNParaCodigo(e.cRegTribISSQN));
  w(s, "indRatISSQN", dfe::IndRatISSQNParaCodigo(e.indRatISSQN));

  w("Destinatario", "CNPJCPF", ACFe.Dest.CNPJCPF);
  w("Destinatario", "xNome", ACFe.Dest.xNome);

  const TEntrega& en = ACFe.Entrega;
  s = "Entrega";
  w(s, "xLgr", en.xLgr);
  w(s, "nro", en.nro);
  w(s, "xCpl", en.xCpl);
  w(s, "xBairro", en.xBairro);
  w(s, "xMun", en.xMun);
  w(s, "UF", en.UF);

  for (int n = 0; n < ACFe.Det.Count(); ++n) {
    const TDetCollectionItem& item = *ACFe.Det.Items(n);
    const TProd& p = item.Prod;
    s = Secao("Produto", n + 1);
    w(s, "cProd", p.cProd);
    w(s, "cEAN", p.cEAN);
    w(s, "xProd", p.xProd);
    w(s, "NCM", p.NCM);
    w(s, "CEST", p.CEST);
    w(s, "CFOP", p.CFOP);
    w(s, "uCom", p.uCom);
    w(s, "qCom", Real(foundation::ArredondarSimples(p.qCom, -4)));
    w(s, "vUnCom", Real(p.vUnCom));
    w(s, "vProd", Decimal(p.vProd));
    w(s, "indRegra", dfe::IndRegraParaCodigo(p.indRegra));
    w(s, "vDesc", Decimal(p.vDesc));
    w(s, "vOutro", Decimal(p.vOutro));
    w(s, "vItem", Decimal(p.vItem));
    w(s, "vRatDesc", Decimal(p.vRatDesc));
    w(s, "vRatAcr", Decimal(p.vRatAcr));
    i(s, "cANP", p.cANP);
    w(s, "vItem12741", Decimal(item.Imposto.vItem12741));
    w(s, "infAdProd", item.infAdProd);
    // The item's observations in the sections the reader takes them from.
    for (int o = 0; o < p.obsFiscoDet.Count(); ++o) {
      const std::string so = "OBSFISCODET" + Numero3(n + 1) + Numero3(o + 1);
      w(so, "xCampoDet", p.obsFiscoDet.Items(o)->xCampoDet);
      w(so, "xTextoDet", p.obsFiscoDet.Items(o)->xTextoDet);
    }
  }

  for (int n = 0; n < ACFe.Det.Count(); ++n) {
    const TImposto& imp = ACFe.Det.Items(n)->Imposto;
    s = Secao("ICMS", n + 1);
    w(s, "orig", imp.ICMS.orig == dfe::TOrigemMercadoria::oeVazio ? std::string()
                                                                    : dfe::OrigemMercadoriaParaCodigo(imp.ICMS.orig));
    w(s, "CST", dfe::CSTIcmsParaCodigo(imp.ICMS.CST));
    w(s, "CSOSN", imp.ICMS.CSOSN == dfe::TCSOSNIcms::csosnVazio ? std::string()
                                                                : dfe::CSOSNIcmsParaCodigo(imp.ICMS.CSOSN));
    w(s, "pICMS", Decimal(imp.ICMS.pICMS));
    w(s, "vICMS", Decimal(imp.ICMS.vICMS));

    s = Secao("PIS", n + 1);
    w(s, "CST", dfe::CSTPisParaCodigo(imp.PIS.CST));
    w(s, "vBC", Decimal(imp.PIS.vBC));
    w(s, "pPIS", Decimal(imp.PIS.pPIS));
    w(s, "vPIS", Decimal(imp.PIS.vPIS));
    w(s, "qBCProd", Decimal(imp.PIS.qBCProd));
    w(s, "vAliqProd", Decimal(imp.PIS.vAliqProd));

    s = Secao("PISST", n + 1);
    w(s, "vBc", Decimal(imp.PISST.vBc));
    w(s, "pPis", Decimal(imp.PISST.pPis));
    w(s, "qBCProd", Decimal(imp.PISST.qBCProd));
    w(s, "vAliqProd", Decimal(imp.PISST.vAliqProd));
    w(s, "vPIS", Decimal(imp.PISST.vPIS));

    s = Secao("COFINS", n + 1);
    w(s, "CST", dfe::CSTCofinsParaCodigo(imp.COFINS.CST));
    w(s, "vBC", Decimal(imp.COFINS.vBC));
    w(s, "pCOFINS", Decimal(imp.COFINS.pCOFINS));
    w(s, "vCOFINS", Decimal(imp.COFINS.vCOFINS));
    w(s, "vAliqProd", Decimal(imp.COFINS.vAliqProd));
    w(s, "qBCProd", Decimal(imp.COFINS.qBCProd));

    s = Secao("COFINSST", n + 1);
    w(s, "vBC", Decimal(imp.COFINSST.vBC));
    w(s, "pCOFINS", Decimal(imp.COFINSST.pCOFINS));
    w(s, "qBCProd", Decimal(imp.COFINSST.qBCProd));
    w(s, "vAliqProd", Decimal(imp.COFINSST.vAliqProd));
    w(s, "vCOFINS", Decimal(imp.COFINSST.vCOFINS));

    s = Secao("ISSQN", n + 1);
    w(s, "vDeducISSQN", Decimal(imp.ISSQN.vDeducISSQN));
    w(s, "vBC", Decimal(imp.ISSQN.vBC));
    w(s, "vAliq", Decimal(imp.ISSQN.vAliq));
    w(s, "vISSQN", Decimal(imp.ISSQN.vISSQN));
    i(s, "cMunFG", imp.ISSQN.cMunFG);
    w(s, "cListServ", imp.ISSQN.cListServ);
    w(s, "cServTribMun", imp.ISSQN.cServTribMun);
    i(s, "cNatOp", imp.ISSQN.cNatOp);
    w(s, "indIncFisc", dfe::IndIncentivoParaCodigo(imp.ISSQN.indIncFisc));
  }

  const TTotal& t = ACFe.Total;
  s = "Total";
  w(s, "vICMS", Real(t.ICMSTot.vICMS.ToDouble()));
  w(s, "vProd", Real(t.ICMSTot.vProd.ToDouble()));
  w(s, "vDesc", Real(t.ICMSTot.vDesc.ToDouble()));
  w(s, "vPIS", Real(t.ICMSTot.vPIS.ToDouble()));
  w(s, "vCOFINS", Real(t.ICMSTot.vCOFINS.ToDouble()));
  w(s, "vPISST", Real(t.ICMSTot.vPISST.ToDouble()));
  w(s, "vCOFINSST", Real(t.ICMSTot.vCOFINSST.ToDouble()));
  w(s, "vOutro", Real(t.ICMSTot.vOutro.ToDouble()));
  w(s, "vCFe", Decimal(t.vCFe));
  w(s, "vCFeLei12741", Decimal(t.vCFeLei12741));
  w("DescAcrEntr", "vDescSubtot", Decimal(t.DescAcrEntr.vDescSubtot));
  w("DescAcrEntr", "vAcresSubtot", Decimal(t.DescAcrEntr.vAcresSubtot));
  s = "ISSQNtot";
  w(s, "vBC", Decimal(t.ISSQNtot.vBC));
  w(s, "vISS", Decimal(t.ISSQNtot.vISS));
  w(s, "vPIS", Decimal(t.ISSQNtot.vPIS));
  w(s, "vCOFINS", Decimal(t.ISSQNtot.vCOFINS));
  w(s, "vPISST", Decimal(t.ISSQNtot.vPISST));
  w(s, "vCOFINSST", Decimal(t.ISSQNtot.vCOFINSST));

  for (int n = 0; n < ACFe.Pagto.Count(); ++n) {
    const TMPCollectionItem& pag = *ACFe.Pagto.Items(n);
    s = Secao("pag", n + 1);
    w(s, "cMP", dfe::MeioPagamentoParaCodigo(pag.cMP));
    w(s, "vMP", Decimal(pag.vMP));
    i(s, "cAdmC", pag.cAdmC);
    w(s, "cAut", pag.cAut);
    w(s, "vTroco", Decimal(ACFe.Pagto.vTroco));
  }

  w("DadosAdicionais", "infCpl", ACFe.InfAdic.infCpl);

  // The observations of the list the sale-data version places them in, as the reader does.
  const TobsFiscoCollection& obs =
      ACFe.infCFe.versaoDadosEnt <= Currency(0.07) ? ACFe.InfAdic.obsFisco : ACFe.obsFisco;
  for (int n = 0; n < obs.Count(); ++n) {
    s = Secao("ObsFisco", n + 1);
    w(s, "xCampo", obs.Items(n)->xCampo);
    w(s, "xTexto", obs.Items(n)->xTexto);
  }

  rtl::TStringList linhas;
  ini.GetStrings(linhas);
  return foundation::SubstituirTextoRapido(linhas.Text(), "\r\n\r\n", "\r\n");
}

}  // namespace orvo::sat
