// nfe/nfe_ini_reader.cpp — the INI form of an NF-e read into the model, group by group in
// the form's fixed order: layout version, identification, references, parties, items,
// totals, transport, billing, payment and the closing groups.
#include "nfe/nfe_ini_reader.h"

#include <initializer_list>
#include <string>

#include "dfe/qzd_conversao.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "nfe/internal/nfe_ini_secoes.h"
#include "nfe/model/nfe_classes.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/ini_form_lookup.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfe {

namespace {

using Nomes = std::initializer_list<std::string_view>;

constexpr std::string_view kFim = "FIM";

using ini::TNomeSecao;

// The name of a numbered section, and of an entry of an item (the item's number in three
// digits, then the entry's).
TNomeSecao Secao(std::string_view prefixo, int numero, int largura) { return {prefixo, numero, largura}; }
TNomeSecao Secao(std::string_view prefixo, int item, int numero, int largura) {
  return TNomeSecao(prefixo, item, 3).Numero(numero, largura);
}

// The highest number a list of the width can hold.
int Maximo(int largura) {
  int maximo = 1;
  for (int i = 0; i < largura; ++i) maximo *= 10;
  return maximo - 1;
}

bool Preenchido(std::string_view valor) { return !valor.empty() && valor != kFim; }

// A code's conversion whose outcome is taken whatever it is (for a default of the reader's own).
template <class F>
auto Leniente(F conversao, std::string_view codigo) {
  bool ok = false;
  return conversao(ok, codigo);
}

// The keys of one section listed once, for a group read key by key, with the section's name
// for the errors of its values.
struct TSecao {
  std::string nome;
  rtl::IniFormLookup::SectionKeys chaves;
};

std::string_view NomeDaSecao(std::string_view secao) { return secao; }
std::string_view NomeDaSecao(const TSecao& secao) { return secao.nome; }

// The values of one form, read by the kinds of the form. A section is given by its name, or
// by its keys listed once (Chaves) where many keys of it are read.
class TFormulario {
 public:
  explicit TFormulario(const rtl::TMemIniFile& ini) : FBusca(ini) {}

  bool Existe(std::string_view secao) const { return FBusca.SectionExists(secao); }
  TSecao Chaves(std::string_view secao) const { return {std::string(secao), FBusca.Keys(secao)}; }

  template <class S>
  bool Presente(const S& secao, std::string_view chave) const {
    return Valor(secao, {chave}) != nullptr;
  }

  // The first of the names present in the section. The name itself is returned, not a pointer into the list of names, which ends with the
  // caller's expression; the empty name when none is present.
  template <class S>
  std::string_view Primeira(const S& secao, Nomes chaves) const {
    for (const std::string_view& chave : chaves)
      if (Valor(secao, {chave}) != nullptr) return chave;
    return {};
  }

  // The value of the first of the names present in the section, or nullptr. The keys are
  // read one after another from one section, so the section last found is kept.
  const std::string* Valor(std::string_view secao, Nomes chaves) const { return FBusca.Find(secao, chaves); }
  const std::string* Valor(const TSecao& secao, Nomes chaves) const { return secao.chaves.Find(chaves); }

  template <class S>
  std::string Texto(const S& secao, Nomes chaves, std::string_view padrao = {}) const {
    const std::string* valor = Valor(secao, chaves);
    return valor != nullptr ? *valor : std::string(padrao);
  }

  // `padrao` for an absent or blank value; a value that is no integer is the form's error
  // naming the section and the key given, never the default in its place.
  template <class S>
  int Inteiro(const S& secao, Nomes chaves, int padrao = 0) const {
    const std::string* valor = Valor(secao, chaves);
    if (valor == nullptr || rtl::TrimView(*valor).empty()) return padrao;
    int lido = 0;
    if (!rtl::TryStrToIntDecimal(*valor, lido))
      foundation::ErroInteiroDoIni(NomeDaSecao(secao), Primeira(secao, chaves), *valor);
    return lido;
  }

  // An integer that must be one: a text that is no integer raises EConvertError naming the
  // section (`nome_secao`, the name of `secao`), the key present (else the first name) and the text.
  template <class S>
  int InteiroEstrito(const S& secao, std::string_view nome_secao, Nomes chaves) const {
    const std::string_view chave = Primeira(secao, chaves);
    return rtl::StrToIntDaChave(Texto(secao, chaves), nome_secao,
                                chave.empty() && chaves.size() > 0 ? *chaves.begin() : chave);
  }

  // A code of a layout table: `padrao` (through the same conversion) for an absent value; a blank
  // one reads as the table reads an empty code, else as its first value; a value outside the table
  // is the form's error naming the key, never the table's first value.
  template <class F, class S>
  auto Codigo(F conversao, const S& secao, Nomes chaves, std::string_view padrao = {}) const {
    bool ok = false;
    const std::string* valor = Valor(secao, chaves);
    if (valor == nullptr) return conversao(ok, padrao);
    const std::string_view codigo = rtl::TrimView(*valor);
    auto lido = conversao(ok, codigo);
    if (!ok && !codigo.empty()) foundation::ErroCodigoDoIni(NomeDaSecao(secao), Primeira(secao, chaves), *valor);
    return lido;
  }

  // `padrao` for an absent or blank value; a value that is no number is the form's error.
  template <class S>
  double Decimal(const S& secao, Nomes chaves, double padrao = 0) const {
    const std::string* valor = Valor(secao, chaves);
    if (valor == nullptr) return padrao;
    return foundation::DecimalDoTextoDoIni(NomeDaSecao(secao), Primeira(secao, chaves), *valor, padrao);
  }

  // A date that does not read is the form's error naming the key, not the library's text.
  template <class S>
  TDateTime DataHora(const S& secao, Nomes chaves) const {
    const std::string valor = Texto(secao, chaves, "0");
    try {
      return foundation::TextoParaDataHora(valor);
    } catch (const rtl::EConvertError&) {
      foundation::ErroDataDoIni(NomeDaSecao(secao), Primeira(secao, chaves), valor);
    }
  }

 private:
  rtl::IniFormLookup FBusca;
};

// The two names of a section: the first when a section of that name exists, else the second.
template <class Nome>
Nome Escolher(const TFormulario& ini, Nome primeira, Nome segunda) {
  return ini.Existe(primeira) ? primeira : segunda;
}

class TLeitura {
 public:
  TLeitura(const TFormulario& ini, TNFe& nfe, const TNFeIniReader& leitor)
      : ini(ini), NFe(nfe), Leitor(leitor) {}

  void Ler() {
    LerInfNFe();
    LerIdentificacao();
    LerPagAntecipado();
    LerNFref();
    LerEmitente();
    LerAvulsa();
    LerDestinatario();
    LerLocal("Retirada", NFe.Retirada);
    LerLocal("Entrega", NFe.Entrega);
    LerAutXML();
    LerItens();
    LerTotal();
    LerISSQNtot();
    LerRetTrib();
    LerTransportador();
    LerReboques();
    LerVolumes();
    LerFatura();
    LerDuplicatas();
    LerPagamentos();
    LerInfIntermed();
    LerDadosAdicionais();
    LerObservacoes();
    LerProcRef();
    LerExporta();
    LerCompra();
    LerCana();
    LerInfNFeSupl();
    LerInfRespTec();
    LerDefensivos();
    LerGuiaTransito();
  }

 private:
  // ---- Identification and references ---------------------------------------------------

  void LerInfNFe() {
    NFe.infNFe.Versao = ini.Decimal("infNFe", {"versao"}, VersaoDFNFeToFloat(Leitor.VersaoDF));
  }

  void LerIdentificacao() {
    const std::string s = Escolher(ini, "Identificacao", "ide");
    TIde& ide = NFe.Ide;
    ide.cNF = ini.Inteiro(s, {"cNF", "Codigo"});
    ide.natOp = ini.Texto(s, {"natOp", "NaturezaOperacao"});
    ide.indPag = TextToIndicadorPagamento(ini.Texto(s, {"indPag", "FormaPag"}, "0"));
    ide.modelo = ini.Inteiro(s, {"mod", "Modelo"}, 65);
    ide.serie = ini.Inteiro(s, {"Serie"}, 1);
    ide.nNF = ini.Inteiro(s, {"nNF", "Numero"});
    ide.dEmi = ini.DataHora(s, {"dhEmi", "dEmi", "Emissao"});
    ide.dSaiEnt = ini.DataHora(s, {"dhSaiEnt", "dSaiEnt", "Saida"});
    ide.hSaiEnt = ini.DataHora(s, {"hSaiEnt"});
    ide.dPrevEntrega = ini.DataHora(s, {"dPrevEntrega"});
    ide.tpNF = ini.Codigo(dfe::CodigoParaTipoNFe, s, {"tpNF", "Tipo"}, "1");
    ide.idDest = ini.Codigo(TextToIdDest, s, {"idDest"}, "1");
    ide.tpImp = ini.Codigo(dfe::CodigoParaTipoImpressao, s, {"tpImp"}, "1");
    ide.tpEmis = ini.Codigo(dfe::CodigoParaTipoEmissao, s, {"tpEmis"}, std::to_string(Leitor.tpEmis));
    ide.tpAmb = ini.Codigo(dfe::CodigoParaTipoAmbiente, s, {"tpAmb"}, std::to_string(Leitor.Ambiente));
    ide.finNFe = ini.Codigo(TextToFinNFe, s, {"finNFe", "Finalidade"}, "0");
    ide.indFinal = ini.Codigo(TextToIndFinal, s, {"indFinal"}, "0");
    ide.indPres = ini.Codigo(TextToIndPres, s, {"indPres"}, "0");
    ide.indIntermed = ini.Codigo(TextToIndIntermed, s, {"indIntermed"});
    ide.procEmi = ini.Codigo(dfe::CodigoParaProcessoEmissao, s, {"procEmi"}, "0");
    ide.verProc = ini.Texto(s, {"verProc"}, "OrvoNFe");
    ide.dhCont = ini.DataHora(s, {"dhCont"});
    ide.xJust = ini.Texto(s, {"xJust"});
    ide.cMunFG = ini.Inteiro(s, {"cMunFG"});
    ide.cMunFGIBS = ini.Inteiro(s, {"cMunFGIBS"});
    ide.tpNFDebito = TextToTpNFDebito(ini.Texto(s, {"tpNFDebito"}));
    ide.tpNFCredito = TextToTpNFCredito(ini.Texto(s, {"tpNFCredito"}));
    ide.gCompraGov.pRedutor = ini.Decimal(s, {"pRedutor"});
    ide.gCompraGov.tpEnteGov = dfe::TextoParaTpEnteGov(ini.Texto(s, {"tpEnteGov"}));
    ide.gCompraGov.tpOperGov = dfe::TextoParaTpOperGov(ini.Texto(s, {"tpOperGov"}));
  }

  void LerPagAntecipado() {
    for (int i = 1; i <= Maximo(2); ++i) {
      const TNomeSecao s = Secao("gPagAntecipado", i, 2);
      const std::string refNFe = ini.Texto(s, {"refNFe"});
      if (!Preenchido(refNFe)) break;
      NFe.Ide.gPagAntecipado.New()->refNFe = refNFe;
    }
  }

  // The kind of a reference: its Tipo, else the first of its identifying keys filled.
  std::string TipoReferencia(std::string_view s) const {
    const std::string tipo = ini.Texto(s, {"Tipo"});
    if (Preenchido(tipo)) return rtl::Utf8UpperCase(tipo);
    static constexpr std::pair<std::string_view, std::string_view> kChaves[] = {
        {"refNFe", "NFE"}, {"refNFeSig", "NFE"}, {"refCTe", "CTE"},
        {"nECF", "ECF"},   {"IE", "NFP"},        {"CNPJ", "NF"}};
    for (const auto& [chave, tipoDaChave] : kChaves)
      if (!ini.Texto(s, {chave}).empty()) return std::string(tipoDaChave);
    return {};
  }

  void LerNFref() {
    for (int i = 1; i <= Maximo(3); ++i) {
      const TNomeSecao s = Secao("NFref", i, 3);
      const std::string tipo = TipoReferencia(s);
      if (tipo.empty()) break;
      TNFrefCollectionItem& ref = *NFe.Ide.NFref.New();
      if (tipo == "NFE" || tipo == "SAT") {
        ref.refNFe = ini.Texto(s, {"refNFe"});
        ref.refNFeSig = ini.Texto(s, {"refNFeSig"});
      } else if (tipo == "NF") {
        ref.RefNF.cUF = ini.Inteiro(s, {"cUF"});
        ref.RefNF.AAMM = ini.Texto(s, {"AAMM"});
        ref.RefNF.CNPJ = ini.Texto(s, {"CNPJ"});
        ref.RefNF.modelo = ini.Inteiro(s, {"mod", "Modelo"});
        ref.RefNF.serie = ini.Inteiro(s, {"Serie"});
        ref.RefNF.nNF = ini.Inteiro(s, {"nNF"});
      } else if (tipo == "NFP") {
        ref.RefNFP.cUF = ini.Inteiro(s, {"cUF"});
        ref.RefNFP.AAMM = ini.Texto(s, {"AAMM"});
        ref.RefNFP.CNPJCPF = ini.Texto(s, {"CNPJ", "CPF", "CNPJCPF"});
        ref.RefNFP.IE = ini.Texto(s, {"IE"});
        ref.RefNFP.modelo = ini.Texto(s, {"mod", "Modelo"});
        ref.RefNFP.serie = ini.Inteiro(s, {"Serie"});
        ref.RefNFP.nNF = ini.Inteiro(s, {"nNF"});
      } else if (tipo == "CTE") {
        ref.refCTe = ini.Texto(s, {"refCTe"});
      } else if (tipo == "ECF") {
        ref.RefECF.modelo = ini.Codigo(TextToModRefECF, s, {"mod", "ModECF"});
        ref.RefECF.nECF = ini.Texto(s, {"nECF"});
        ref.RefECF.nCOO = ini.Texto(s, {"nCOO"});
      }
    }
  }

  // ---- Parties ---------------------------------------------------------------------------

  // The street number and the complement: read only when one of their names is filled, so
  // a form without them keeps what the document holds.
  void LerNumeroEComplemento(std::string_view s, TEndereco& ender) const {
    if (!ini.Texto(s, {"nro"}).empty() || !ini.Texto(s, {"Numero"}).empty())
      ender.nro = ini.Texto(s, {"nro", "Numero"});
    if (!ini.Texto(s, {"xCpl"}).empty() || !ini.Texto(s, {"Complemento"}).empty())
      ender.xCpl = ini.Texto(s, {"xCpl", "Complemento"});
  }

  void LerEndereco(std::string_view s, TEndereco& ender) const {
    ender.xLgr = ini.Texto(s, {"xLgr", "Logradouro"});
    LerNumeroEComplemento(s, ender);
    ender.xBairro = ini.Texto(s, {"xBairro", "Bairro"});
    ender.cMun = ini.Inteiro(s, {"cMun", "CidadeCod"});
    ender.xMun = ini.Texto(s, {"xMun", "Cidade"});
    ender.UF = ini.Texto(s, {"UF"});
    ender.CEP = ini.Inteiro(s, {"CEP"});
    ender.cPais = ini.Inteiro(s, {"cPais", "PaisCod"}, 1058);
    ender.xPais = ini.Texto(s, {"xPais", "Pais"}, "BRASIL");
    ender.fone = ini.Texto(s, {"Fone"});
  }

  void LerEmitente() {
    const std::string s = Escolher(ini, "Emitente", "emit");
    TEmit& emit = NFe.Emit;
    emit.CNPJCPF = ini.Texto(s, {"CNPJ", "CNPJCPF", "CPF"});
    emit.xNome = ini.Texto(s, {"xNome", "Razao"});
    emit.xFant = ini.Texto(s, {"xFant", "Fantasia"});
    emit.IE = ini.Texto(s, {"IE"});
    emit.IEST = ini.Texto(s, {"IEST"});
    emit.IM = ini.Texto(s, {"IM"});
    emit.CNAE = ini.Texto(s, {"CNAE"});
    emit.CRT = ini.Codigo(TextToCRTNFe, s, {"CRT"}, "3");
    LerEndereco(s, emit.EnderEmit);
    NFe.Ide.cUF = ini.Inteiro(s, {"cUF"}, foundation::SiglaUFParaCodigo(emit.EnderEmit.UF));
    if (NFe.Ide.cMunFG == 0) NFe.Ide.cMunFG = ini.Inteiro(s, {"cMunFG", "CidadeCod"}, emit.EnderEmit.cMun);
  }

  void LerAvulsa() {
    const std::string s = "Avulsa";
    if (ini.Texto(s, {"CNPJ"}).empty()) return;
    TAvulsa& avulsa = NFe.Avulsa;
    avulsa.CNPJ = ini.Texto(s, {"CNPJ"});
    avulsa.xOrgao = ini.Texto(s, {"xOrgao"});
    avulsa.matr = ini.Texto(s, {"matr"});
    avulsa.xAgente = ini.Texto(s, {"xAgente"});
    avulsa.fone = ini.Texto(s, {"fone"});
    avulsa.UF = ini.Texto(s, {"UF"});
    avulsa.nDAR = ini.Texto(s, {"nDAR"});
    avulsa.dEmi = ini.DataHora(s, {"dEmi"});
    avulsa.vDAR = ini.Decimal(s, {"vDAR"});
    avulsa.repEmi = ini.Texto(s, {"repEmi"});
    avulsa.dPag = ini.DataHora(s, {"dPag"});
  }

  void LerDestinatario() {
    const std::string s = Escolher(ini, "Destinatario", "dest");
    TDest& dest = NFe.Dest;
    dest.idEstrangeiro = ini.Texto(s, {"idEstrangeiro"});
    dest.CNPJCPF = ini.Texto(s, {"CNPJ", "CNPJCPF", "CPF"});
    dest.xNome = ini.Texto(s, {"xNome", "NomeRazao"});
    dest.indIEDest = ini.Codigo(dfe::CodigoParaIndIEDest, s, {"indIEDest"}, "1");
    dest.IE = ini.Texto(s, {"IE"});
    dest.IM = ini.Texto(s, {"IM"});
    dest.ISUF = ini.Texto(s, {"ISUF"});
    dest.Email = ini.Texto(s, {"Email"});
    LerEndereco(s, dest.EnderDest);
  }

  void LerLocal(std::string_view s, TLocal& local) {
    if (ini.Texto(s, {"xLgr"}).empty()) return;
    local.CNPJCPF = ini.Texto(s, {"CNPJ", "CPF", "CNPJCPF"});
    local.xNome = ini.Texto(s, {"xNome"});
    local.xLgr = ini.Texto(s, {"xLgr"});
    local.nro = ini.Texto(s, {"nro"});
    local.xCpl = ini.Texto(s, {"xCpl"});
    local.xBairro = ini.Texto(s, {"xBairro"});
    local.cMun = ini.Inteiro(s, {"cMun"});
    local.xMun = ini.Texto(s, {"xMun"});
    local.UF = ini.Texto(s, {"UF"});
    local.CEP = ini.Inteiro(s, {"CEP"});
    local.cPais = ini.Inteiro(s, {"cPais", "PaisCod"}, 1058);
    local.xPais = ini.Texto(s, {"xPais", "Pais"}, "BRASIL");
    local.fone = ini.Texto(s, {"Fone"});
    local.Email = ini.Texto(s, {"Email"});
    local.IE = ini.Texto(s, {"IE"});
  }

  // Each number is tried with three digits, then with two.
  void LerAutXML() {
    for (int i = 1; i <= Maximo(3); ++i) {
      std::string digitos = foundation::FiltrarDigitos(ini.Texto(Secao("autXML", i, 3), {"CNPJ", "CPF", "CNPJCPF"}));
      if (digitos.empty() && i <= Maximo(2))
        digitos = foundation::FiltrarDigitos(ini.Texto(Secao("autXML", i, 2), {"CNPJ", "CPF", "CNPJCPF"}));
      if (digitos.empty()) break;
      NFe.autXML.New()->CNPJCPF = digitos;
    }
  }

  // ---- Items ------------------------------------------------------------------------------

  // Each item section with its product groups and its taxes, before the next item.
  void LerItens() {
    for (int i = 1; i <= Maximo(3); ++i) {
      const TSecao s = ini.Chaves(Escolher(ini, Secao("Produto", i, 3), Secao("det", i, 3)));
      // Here the older name decides: Codigo when present, else cProd.
      const std::string_view chave = ini.Primeira(s, {"Codigo", "cProd"});
      if (chave.empty() || ini.Texto(s, {chave}) == kFim) break;
      TDetCollectionItem& det = *NFe.Det.New();
      LerProduto(s, i, det);
      LerCreditosPresumidos(i, det.Prod);
      LerNVE(i, det.Prod);
      LerRastro(i, det.Prod);
      LerDeclaracoesDeImportacao(i, det.Prod);
      LerDetExport(i, det.Prod);
      LerImpostoDevol(i, det);
      LerVeiculo(i, det.Prod);
      LerMedicamentos(i, det.Prod);
      LerArmas(i, det.Prod);
      LerCombustivel(i, det.Prod);
      LerICMS(i, det.Imposto.ICMS);
      LerICMSUFDest(i, det.Imposto.ICMSUFDest);
      LerIPI(i, det.Imposto.IPI);
      LerII(i, det.Imposto.II);
      LerPIS(i, det.Imposto);
      LerCOFINS(i, det.Imposto);
      LerISSQN(i, det.Imposto.ISSQN);
      LerIS(i, det.Imposto.ISel);
      LerIBSCBS(i, det.Imposto.IBSCBS);
      LerObservacaoDoItem(Secao("obsContItem", i, 3), det.obsCont);
      LerObservacaoDoItem(Secao("obsFiscoItem", i, 3), det.obsFisco);
      LerDFeReferenciado(i, det.DFeReferenciado);
    }
  }

  void LerProduto(const TSecao& s, int item, TDetCollectionItem& det) {
    TProd& prod = det.Prod;
    prod.nItem = item;
    det.infAdProd = ini.Texto(s, {"infAdProd"});
    prod.cProd = ini.Texto(s, {"cProd", "Codigo"});
    if (!ini.Texto(s, {"cEAN"}).empty() || !ini.Texto(s, {"EAN"}).empty()) prod.cEAN = ini.Texto(s, {"cEAN", "EAN"});
    prod.cBarra = ini.Texto(s, {"cBarra"});
    prod.xProd = ini.Texto(s, {"xProd", "Descricao"});
    prod.NCM = ini.Texto(s, {"NCM"});
    prod.CEST = ini.Texto(s, {"CEST"});
    prod.indEscala = ini.Codigo(TextToIndEscala, s, {"indEscala"});
    prod.CNPJFab = ini.Texto(s, {"CNPJFab"});
    prod.cBenef = ini.Texto(s, {"cBenef"});
    prod.tpCredPresIBSZFM = TextToTpCredPresIBSZFM(ini.Texto(s, {"tpCredPresIBSZFM"}));
    prod.EXTIPI = ini.Texto(s, {"EXTIPI"});
    prod.CFOP = ini.Texto(s, {"CFOP"});
    prod.uCom = ini.Texto(s, {"uCom", "Unidade"});
    const double qCom = ini.Decimal(s, {"qCom", "Quantidade"});
    prod.qCom = qCom;
    prod.vUnCom = ini.Decimal(s, {"vUnCom", "ValorUnitario"});
    prod.vProd = ini.Decimal(s, {"vProd", "ValorTotal"});
    const std::string cEANTrib = ini.Texto(s, {"cEANTrib"});
    if (!cEANTrib.empty()) prod.cEANTrib = cEANTrib;
    prod.cBarraTrib = ini.Texto(s, {"cBarraTrib"});
    prod.uTrib = ini.Texto(s, {"uTrib"}, prod.uCom);
    prod.qTrib = ini.Decimal(s, {"qTrib"}, qCom);
    prod.vUnTrib = ini.Decimal(s, {"vUnTrib"}, prod.vUnCom);
    prod.vFrete = ini.Decimal(s, {"vFrete"});
    prod.vSeg = ini.Decimal(s, {"vSeg"});
    prod.vDesc = ini.Decimal(s, {"vDesc", "ValorDesconto"});
    prod.vOutro = ini.Decimal(s, {"vOutro"});
    prod.IndTot = ini.Codigo(TextToIndTot, s, {"indTot"}, "1");
    prod.xPed = ini.Texto(s, {"xPed"});
    prod.nItemPed = ini.Texto(s, {"nItemPed"});
    prod.nFCI = ini.Texto(s, {"nFCI"});
    prod.nRECOPI = ini.Texto(s, {"nRECOPI"});
    det.pDevol = ini.Decimal(s, {"pDevol"});
    det.vIPIDevol = ini.Decimal(s, {"vIPIDevol"});
    det.Imposto.vTotTrib = ini.Decimal(s, {"vTotTrib"});
    prod.indBemMovelUsado = ini.Codigo(dfe::CodigoParaIndicadorEx, s, {"indBemMovelUsado"});
    det.vItem = ini.Decimal(s, {"vItem"});
  }

  // Presumed credits: one digit per entry after the item number.
  void LerCreditosPresumidos(int item, TProd& prod) {
    for (int j = 1; j <= Maximo(1); ++j) {
      const TSecao s = ini.Chaves(Secao("gCred", item, j, 1));
      const std::string codigo = ini.Texto(s, {"cCredPresumido"});
      if (codigo.empty()) break;
      TCredPresumidoCollectionItem& cred = *prod.CredPresumido.New();
      cred.cCredPresumido = codigo;
      cred.pCredPresumido = ini.Decimal(s, {"pCredPresumido"});
      cred.vCredPresumido = ini.Decimal(s, {"vCredPresumido"});
    }
  }

  void LerNVE(int item, TProd& prod) {
    for (int j = 1; j <= Maximo(3); ++j) {
      const std::string nve = ini.Texto(Secao("NVE", item, j, 3), {"NVE"});
      if (nve.empty()) break;
      prod.NVE.New()->NVE = nve;
    }
  }

  void LerRastro(int item, TProd& prod) {
    for (int j = 1; j <= Maximo(3); ++j) {
      const TSecao s = ini.Chaves(Secao("rastro", item, j, 3));
      const std::string nLote = ini.Texto(s, {"nLote"});
      if (nLote.empty()) break;
      TRastroCollectionItem& rastro = *prod.rastro.New();
      rastro.nLote = nLote;
      rastro.qLote = ini.Decimal(s, {"qLote"});
      rastro.dFab = ini.DataHora(s, {"dFab"});
      rastro.dVal = ini.DataHora(s, {"dVal"});
      rastro.cAgreg = ini.Texto(s, {"cAgreg"});
    }
  }

  void LerDeclaracoesDeImportacao(int item, TProd& prod) {
    for (int j = 1; j <= Maximo(3); ++j) {
      const TSecao s = ini.Chaves(Secao("DI", item, j, 3));
      // Here the older name wins.
      const std::string nDi = ini.Texto(s, {"NumeroDI", "nDi"});
      if (nDi.empty()) break;
      TDICollectionItem& di = *prod.DI.New();
      di.nDi = nDi;
      di.dDi = ini.DataHora(s, {"dDi", "DataRegistroDI"});
      di.xLocDesemb = ini.Texto(s, {"xLocDesemb", "LocalDesembaraco"});
      di.UFDesemb = ini.Texto(s, {"UFDesemb", "UFDesembaraco"});
      di.dDesemb = ini.DataHora(s, {"dDesemb", "DataDesembaraco"});
      di.tpViaTransp = ini.Codigo(TextToTpViaTransp, s, {"tpViaTransp"});
      di.vAFRMM = ini.Decimal(s, {"vAFRMM"});
      di.tpIntermedio = ini.Codigo(TextToTpIntermedio, s, {"tpIntermedio"});
      di.CNPJ = ini.Texto(s, {"CNPJ"});
      di.UFTerceiro = ini.Texto(s, {"UFTerceiro"});
      di.cExportador = ini.Texto(s, {"cExportador", "CodigoExportador"});
      for (int k = 1; k <= Maximo(3); ++k) {
        const TNomeSecao nome_a = Escolher(ini, Secao("LADI", item, j, 3).Numero(k, 3), Secao("adi", item, j, 3).Numero(k, 3));
        const TSecao a = ini.Chaves(nome_a);
        if (!Preenchido(ini.Texto(a, {"nAdicao", "NumeroAdicao"}))) break;
        TAdiCollectionItem& adi = *di.adi.New();
        adi.nAdicao = ini.InteiroEstrito(a, nome_a, {"nAdicao", "NumeroAdicao"});
        adi.nSeqAdi = ini.Inteiro(a, {"nSeqAdi"}, k);
        adi.cFabricante = ini.Texto(a, {"cFabricante", "CodigoFabricante"});
        adi.vDescDI = ini.Decimal(a, {"vDescDI", "DescontoADI"});
        adi.nDraw = ini.Texto(a, {"nDraw"});
      }
    }
  }

  void LerDetExport(int item, TProd& prod) {
    for (int j = 1; j <= Maximo(3); ++j) {
      const TSecao s = ini.Chaves(Secao("detExport", item, j, 3));
      const std::string nDraw = ini.Texto(s, {"nDraw"});
      const std::string nRE = ini.Texto(s, {"nRE"});
      const std::string chNFe = ini.Texto(s, {"chNFe"});
      if (!Preenchido(nRE) && !Preenchido(chNFe) && !Preenchido(nDraw)) break;
      TdetExportCollectionItem& exp = *prod.detExport.New();
      exp.nDraw = nDraw;
      exp.nRE = nRE;
      exp.chNFe = chNFe;
      exp.qExport = ini.Decimal(s, {"qExport"});
    }
  }

  // The returned-goods values of their own section replace those of the item section.
  void LerImpostoDevol(int item, TDetCollectionItem& det) {
    const TSecao s = ini.Chaves(Secao("impostoDevol", item, 3));
    if (!Preenchido(ini.Texto(s, {"pDevol"}))) return;
    det.pDevol = ini.Decimal(s, {"pDevol"});
    det.vIPIDevol = ini.Decimal(s, {"vIPIDevol"});
  }

  void LerVeiculo(int item, TProd& prod) {
    const TSecao s = ini.Chaves(Escolher(ini, Secao("Veiculo", item, 3), Secao("veicProd", item, 3)));
    if (!Preenchido(ini.Texto(s, {"Chassi"}))) return;
    TveicProd& v = prod.veicProd;
    v.tpOP = ini.Codigo(TextToTpOP, s, {"tpOP"}, "0");
    v.chassi = ini.Texto(s, {"Chassi"});
    v.cCor = ini.Texto(s, {"cCor"});
    v.xCor = ini.Texto(s, {"xCor"});
    v.pot = ini.Texto(s, {"pot"});
    v.Cilin = ini.Texto(s, {"Cilin", "CM3"});
    v.pesoL = ini.Texto(s, {"pesoL"});
    v.pesoB = ini.Texto(s, {"pesoB"});
    v.nSerie = ini.Texto(s, {"nSerie"});
    v.tpComb = ini.Texto(s, {"tpComb"});
    v.nMotor = ini.Texto(s, {"nMotor"});
    v.CMT = ini.Texto(s, {"CMT", "CMKG"});
    v.dist = ini.Texto(s, {"dist"});
    v.anoMod = ini.Inteiro(s, {"anoMod"});
    v.anoFab = ini.Inteiro(s, {"anoFab"});
    v.tpPint = ini.Texto(s, {"tpPint"});
    v.tpVeic = ini.Inteiro(s, {"tpVeic"});
    v.espVeic = ini.Inteiro(s, {"espVeic"});
    v.VIN = ini.Texto(s, {"VIN"});
    v.condVeic = ini.Codigo(TextToCondVeic, s, {"condVeic"}, "1");
    v.cMod = ini.Texto(s, {"cMod"});
    v.cCorDENATRAN = ini.Texto(s, {"cCorDENATRAN"});
    v.lota = ini.Inteiro(s, {"lota"});
    v.tpRest = ini.Inteiro(s, {"tpRest"});
  }

  void LerMedicamentos(int item, TProd& prod) {
    for (int j = 1; j <= Maximo(3); ++j) {
      const TSecao s = ini.Chaves(Escolher(ini, Secao("Medicamento", item, j, 3), Secao("med", item, j, 3)));
      const std::string codigo = ini.Texto(s, {"cProdANVISA"});
      if (!Preenchido(codigo)) break;
      TMedCollectionItem& med = *prod.med.New();
      med.cProdANVISA = codigo;
      med.nLote = ini.Texto(s, {"nLote"});
      med.xMotivoIsencao = ini.Texto(s, {"xMotivoIsencao"});
      med.qLote = ini.Decimal(s, {"qLote"});
      med.dFab = ini.DataHora(s, {"dFab"});
      med.dVal = ini.DataHora(s, {"dVal"});
      med.vPMC = ini.Decimal(s, {"vPMC"});
    }
  }

  void LerArmas(int item, TProd& prod) {
    for (int j = 1; j <= Maximo(3); ++j) {
      const TSecao s = ini.Chaves(Secao("Arma", item, j, 3));
      const std::string nSerie = ini.Texto(s, {"nSerie"});
      if (!Preenchido(nSerie)) break;
      TArmaCollectionItem& arma = *prod.arma.New();
      arma.nSerie = nSerie;
      arma.tpArma = ini.Codigo(TextToTpArma, s, {"tpArma"}, "0");
      arma.nCano = ini.Texto(s, {"nCano"});
      arma.descr = ini.Texto(s, {"descr"});
    }
  }

  // The fuel group, and only with it its origins, CIDE, pump reading and ICMS sections.
  void LerCombustivel(int item, TProd& prod) {
    const TSecao s = ini.Chaves(Escolher(ini, Secao("Combustivel", item, 3), Secao("comb", item, 3)));
    if (!Preenchido(ini.Texto(s, {"cProdANP"}))) return;
    TComb& comb = prod.comb;
    comb.cProdANP = ini.Inteiro(s, {"cProdANP"});
    comb.pMixGN = ini.Decimal(s, {"pMixGN"});
    comb.descANP = ini.Texto(s, {"descANP"});
    comb.pGLP = ini.Decimal(s, {"pGLP"});
    comb.pGNn = ini.Decimal(s, {"pGNn"});
    comb.pGNi = ini.Decimal(s, {"pGNi"});
    comb.vPart = ini.Decimal(s, {"vPart"});
    comb.CODIF = ini.Texto(s, {"CODIF"});
    comb.qTemp = ini.Decimal(s, {"qTemp"});
    comb.UFcons = ini.Texto(s, {"UFCons"});
    comb.pBio = ini.Decimal(s, {"pBio"});

    for (int j = 1; j <= Maximo(2); ++j) {
      const TSecao o = ini.Chaves(Secao("origComb", item, j, 2));
      if (!Preenchido(ini.Texto(o, {"cUFOrig"}))) break;
      TorigCombCollectionItem& orig = *comb.origComb.New();
      orig.cUFOrig = ini.Inteiro(o, {"cUFOrig"});
      orig.indImport = ini.Codigo(TextToIndImport, o, {"indImport"}, "0");
      orig.pOrig = ini.Decimal(o, {"pOrig"});
    }

    const TSecao cide = ini.Chaves(Secao("CIDE", item, 3));
    comb.CIDE.qBCProd = ini.Decimal(cide, {"qBCprod"});
    comb.CIDE.vAliqProd = ini.Decimal(cide, {"vAliqProd"});
    comb.CIDE.vCIDE = ini.Decimal(cide, {"vCIDE"});

    const TSecao enc = ini.Chaves(Secao("encerrante", item, 3));
    comb.encerrante.nBico = ini.Inteiro(enc, {"nBico"});
    comb.encerrante.nBomba = ini.Inteiro(enc, {"nBomba"});
    comb.encerrante.nTanque = ini.Inteiro(enc, {"nTanque"});
    comb.encerrante.vEncIni = ini.Decimal(enc, {"vEncIni"});
    comb.encerrante.vEncFin = ini.Decimal(enc, {"vEncFin"});

    const TSecao icms = ini.Chaves(Secao("ICMSComb", item, 3));
    comb.ICMS.vBCICMS = ini.Decimal(icms, {"vBCICMS"});
    comb.ICMS.vICMS = ini.Decimal(icms, {"vICMS"});
    comb.ICMS.vBCICMSST = ini.Decimal(icms, {"vBCICMSST"});
    comb.ICMS.vICMSST = ini.Decimal(icms, {"vICMSST"});

    const TSecao inter = ini.Chaves(Secao("ICMSInter", item, 3));
    if (Preenchido(ini.Texto(inter, {"vBCICMSSTDest"}))) {
      comb.ICMSInter.vBCICMSSTDest = ini.Decimal(inter, {"vBCICMSSTDest"});
      comb.ICMSInter.vICMSSTDest = ini.Decimal(inter, {"vICMSSTDest"});
    }

    const TSecao cons = ini.Chaves(Secao("ICMSCons", item, 3));
    if (Preenchido(ini.Texto(cons, {"vBCICMSSTCons"}))) {
      comb.ICMSCons.vBCICMSSTCons = ini.Decimal(cons, {"vBCICMSSTCons"});
      comb.ICMSCons.vICMSSTCons = ini.Decimal(cons, {"vICMSSTCons"});
      comb.ICMSCons.UFcons = ini.Texto(cons, {"UFCons"});
    }
  }

  void LerObservacaoDoItem(std::string_view s, TobsItem& obs) {
    obs.xCampo = ini.Texto(s, {"xCampo"});
    obs.xTexto = ini.Texto(s, {"xTexto"});
  }

  void LerDFeReferenciado(int item, TDFeReferenciado& ref) {
    const TNomeSecao s = Secao("DFeReferenciado", item, 3);
    if (!ini.Existe(s)) return;
    ref.chaveAcesso = ini.Texto(s, {"chaveAcesso"});
    ref.nItem = ini.Inteiro(s, {"nItem"});
  }

  // ---- Item taxes -------------------------------------------------------------------------

  // Read when CST, or failing that CSOSN, is present and not FIM; CST keeps its default
  // "00" in a section that gives only CSOSN.
  void LerICMS(int item, TICMS& icms) {
    const TSecao s = ini.Chaves(Secao("ICMS", item, 3));
    const bool temCST = ini.Presente(s, "CST") && ini.Texto(s, {"CST"}) != kFim;
    const bool temCSOSN = ini.Presente(s, "CSOSN") && ini.Texto(s, {"CSOSN"}) != kFim;
    if (!temCST && !temCSOSN) return;
    icms.orig = ini.Codigo(dfe::CodigoParaOrigemMercadoria, s, {"orig", "Origem"}, "0");
    icms.CST = ini.Codigo(dfe::CodigoParaCSTIcms, s, {"CST"}, "00");
    icms.CSOSN = ini.Codigo(dfe::CodigoParaCSOSNIcms, s, {"CSOSN"});
    icms.modBC = ini.Codigo(TextToModBC, s, {"modBC", "Modalidade"}, "0");
    icms.pRedBC = ini.Decimal(s, {"pRedBC", "PercentualReducao"});
    icms.cBenefRBC = ini.Texto(s, {"cBenefRBC"});
    icms.vBC = ini.Decimal(s, {"vBC", "ValorBase"});
    icms.pICMS = ini.Decimal(s, {"pICMS", "Aliquota"});
    icms.vICMS = ini.Decimal(s, {"vICMS", "Valor"});
    icms.vBCFCP = ini.Decimal(s, {"vBCFCP", "ValorBaseFCP"});
    icms.pFCP = ini.Decimal(s, {"pFCP", "PercentualFCP"});
    icms.vFCP = ini.Decimal(s, {"vFCP", "ValorFCP"});
    icms.modBCST = ini.Codigo(TextToModBCST, s, {"modBCST", "ModalidadeST"}, "0");
    icms.pMVAST = ini.Decimal(s, {"pMVAST", "PercentualMargemST"});
    icms.pRedBCST = ini.Decimal(s, {"pRedBCST", "PercentualReducaoST"});
    icms.vBCST = ini.Decimal(s, {"vBCST", "ValorBaseST"});
    icms.pICMSST = ini.Decimal(s, {"pICMSST", "AliquotaST"});
    icms.vICMSST = ini.Decimal(s, {"vICMSST", "ValorST"});
    icms.vBCFCPST = ini.Decimal(s, {"vBCFCPST", "ValorBaseFCPST"});
    icms.pFCPST = ini.Decimal(s, {"pFCPST", "PercentualFCPST"});
    icms.vFCPST = ini.Decimal(s, {"vFCPST", "ValorFCPST"});
    icms.UFST = ini.Texto(s, {"UFST"});
    icms.pBCOp = ini.Decimal(s, {"pBCOp"});
    icms.vBCSTRet = ini.Decimal(s, {"vBCSTRet"});
    icms.pST = ini.Decimal(s, {"pST"});
    icms.vICMSSTRet = ini.Decimal(s, {"vICMSSTRet"});
    icms.vBCFCPSTRet = ini.Decimal(s, {"vBCFCPSTRet", "ValorBaseFCPSTRes"});
    icms.pFCPSTRet = ini.Decimal(s, {"pFCPSTRet", "PercentualFCPSTRet"});
    icms.vFCPSTRet = ini.Decimal(s, {"vFCPSTRet", "ValorFCPSTRet"});
    icms.motDesICMS = ini.Codigo(TextToMotDesICMS, s, {"motDesICMS"}, "0");
    icms.pCredSN = ini.Decimal(s, {"pCredSN"});
    icms.vCredICMSSN = ini.Decimal(s, {"vCredICMSSN"});
    icms.vBCSTDest = ini.Decimal(s, {"vBCSTDest"});
    icms.vICMSSTDest = ini.Decimal(s, {"vICMSSTDest"});
    icms.vICMSDeson = ini.Decimal(s, {"vICMSDeson"});
    icms.vICMSOp = ini.Decimal(s, {"vICMSOp"});
    icms.pDif = ini.Decimal(s, {"pDif"});
    icms.vICMSDif = ini.Decimal(s, {"vICMSDif"});
    icms.pRedBCEfet = ini.Decimal(s, {"pRedBCEfet"});
    icms.vBCEfet = ini.Decimal(s, {"vBCEfet"});
    icms.pICMSEfet = ini.Decimal(s, {"pICMSEfet"});
    icms.vICMSEfet = ini.Decimal(s, {"vICMSEfet"});
    icms.vICMSSubstituto = ini.Decimal(s, {"vICMSSubstituto"});
    icms.vICMSSTDeson = ini.Decimal(s, {"vICMSSTDeson"});
    icms.motDesICMSST = ini.Codigo(TextToMotDesICMS, s, {"motDesICMSST"}, "0");
    icms.pFCPDif = ini.Decimal(s, {"pFCPDif"});
    icms.vFCPDif = ini.Decimal(s, {"vFCPDif"});
    icms.vFCPEfet = ini.Decimal(s, {"vFCPEfet"});
    icms.adRemICMS = ini.Decimal(s, {"adRemICMS"});
    icms.vICMSMono = ini.Decimal(s, {"vICMSMono"});
    icms.adRemICMSReten = ini.Decimal(s, {"adRemICMSReten"});
    icms.vICMSMonoReten = ini.Decimal(s, {"vICMSMonoReten"});
    icms.vICMSMonoDif = ini.Decimal(s, {"vICMSMonoDif"});
    icms.adRemICMSRet = ini.Decimal(s, {"adRemICMSRet"});
    icms.vICMSMonoRet = ini.Decimal(s, {"vICMSMonoRet"});
    icms.qBCMono = ini.Decimal(s, {"qBCMono"});
    icms.qBCMonoReten = ini.Decimal(s, {"qBCMonoReten"});
    icms.pRedAdRem = ini.Decimal(s, {"pRedAdRem"});
    icms.motRedAdRem = ini.Codigo(TextToMotRedAdRem, s, {"motRedAdRem"}, "0");
    icms.qBCMonoRet = ini.Decimal(s, {"qBCMonoRet"});
    icms.vICMSMonoOp = ini.Decimal(s, {"vICMSMonoOp"});
    icms.indDeduzDeson = ini.Codigo(dfe::CodigoParaIndicadorEx, s, {"indDeduzDeson"});
  }

  void LerICMSUFDest(int item, TICMSUFDest& uf) {
    const TSecao s = ini.Chaves(Secao("ICMSUFDest", item, 3));
    if (!ini.Presente(s, "vBCUFDest") || ini.Texto(s, {"vBCUFDest"}) == kFim) return;
    uf.vBCUFDest = ini.Decimal(s, {"vBCUFDest"});
    uf.vBCFCPUFDest = ini.Decimal(s, {"vBCFCPUFDest"});
    uf.pFCPUFDest = ini.Decimal(s, {"pFCPUFDest"});
    uf.pICMSUFDest = ini.Decimal(s, {"pICMSUFDest"});
    uf.pICMSInter = ini.Decimal(s, {"pICMSInter"});
    uf.pICMSInterPart = ini.Decimal(s, {"pICMSInterPart"});
    uf.vFCPUFDest = ini.Decimal(s, {"vFCPUFDest"});
    uf.vICMSUFDest = ini.Decimal(s, {"vICMSUFDest"});
    uf.vICMSUFRemet = ini.Decimal(s, {"vICMSUFRemet"});
  }

  // The CST is set even when it is outside its table (as its first code); the values are
  // read only for a CST of the table.
  void LerIPI(int item, TIPI& ipi) {
    const TSecao s = ini.Chaves(Secao("IPI", item, 3));
    if (!ini.Presente(s, "CST") || ini.Texto(s, {"CST"}) == kFim) return;
    bool ok = false;
    ipi.CST = TextToCSTIPI(ok, ini.Texto(s, {"CST"}));
    if (!ok) return;
    ipi.clEnq = ini.Texto(s, {"clEnq", "ClasseEnquadramento"});
    ipi.CNPJProd = ini.Texto(s, {"CNPJProd", "CNPJProdutor"});
    ipi.cSelo = ini.Texto(s, {"cSelo", "CodigoSeloIPI"});
    ipi.qSelo = ini.Inteiro(s, {"qSelo", "QuantidadeSelos"});
    ipi.cEnq = ini.Texto(s, {"cEnq", "CodigoEnquadramento"});
    ipi.vBC = ini.Decimal(s, {"vBC", "ValorBase"});
    ipi.qUnid = ini.Decimal(s, {"qUnid", "Quantidade"});
    ipi.vUnid = ini.Decimal(s, {"vUnid", "ValorUnidade"});
    ipi.pIPI = ini.Decimal(s, {"pIPI", "Aliquota"});
    ipi.vIPI = ini.Decimal(s, {"vIPI", "Valor"});
  }

  void LerII(int item, TII& ii) {
    const TSecao s = ini.Chaves(Secao("II", item, 3));
    if (!Preenchido(ini.Texto(s, {"vBC", "ValorBase"}))) return;
    ii.vBc = ini.Decimal(s, {"vBC", "ValorBase"});
    ii.vDespAdu = ini.Decimal(s, {"vDespAdu", "ValorDespAduaneiras"});
    ii.vII = ini.Decimal(s, {"vII", "ValorII"});
    ii.vIOF = ini.Decimal(s, {"vIOF", "ValorIOF"});
  }

  // The joined test of the substitution sections: ValorBase (absent "F") and Quantidade
  // (absent "IM"), else vBC and qBCProd the same way; read unless that gives "FIM" or "".
  bool SubstituicaoPresente(const TSecao& s) const {
    std::string junto = ini.Texto(s, {"ValorBase"}, "F") + ini.Texto(s, {"Quantidade"}, "IM");
    if (junto == kFim) junto = ini.Texto(s, {"vBC"}, "F") + ini.Texto(s, {"qBCProd"}, "IM");
    return Preenchido(junto);
  }

  void LerPIS(int item, TImposto& imposto) {
    const TSecao s = ini.Chaves(Secao("PIS", item, 3));
    if (ini.Presente(s, "CST") && ini.Texto(s, {"CST"}) != kFim) {
      bool ok = false;
      imposto.PIS.CST = dfe::CodigoParaCSTPis(ok, ini.Texto(s, {"CST"}));
      if (ok) {
        imposto.PIS.vBC = ini.Decimal(s, {"vBC", "ValorBase"});
        imposto.PIS.pPIS = ini.Decimal(s, {"pPIS", "Aliquota"});
        imposto.PIS.qBCProd = ini.Decimal(s, {"qBCProd", "Quantidade"});
        imposto.PIS.vAliqProd = ini.Decimal(s, {"vAliqProd", "ValorAliquota"});
        imposto.PIS.vPIS = ini.Decimal(s, {"vPIS", "Valor"});
      }
    }
    const TSecao st = ini.Chaves(Secao("PISST", item, 3));
    if (SubstituicaoPresente(st)) {
      TPISST& p = imposto.PISST;
      p.vBc = ini.Decimal(st, {"vBC", "ValorBase"});
      p.pPis = ini.Decimal(st, {"pPis", "AliquotaPerc"});
      p.qBCProd = ini.Decimal(st, {"qBCProd", "Quantidade"});
      p.vAliqProd = ini.Decimal(st, {"vAliqProd", "AliquotaValor"});
      p.vPIS = ini.Decimal(st, {"vPIS", "ValorPISST"});
      p.indSomaPISST = ini.Codigo(TextToIndSomaPISST, st, {"indSomaPISST"});
    }
  }

  void LerCOFINS(int item, TImposto& imposto) {
    const TSecao s = ini.Chaves(Secao("COFINS", item, 3));
    if (ini.Presente(s, "CST") && ini.Texto(s, {"CST"}) != kFim) {
      bool ok = false;
      imposto.COFINS.CST = dfe::CodigoParaCSTCofins(ok, ini.Texto(s, {"CST"}));
      if (ok) {
        imposto.COFINS.vBC = ini.Decimal(s, {"vBC", "ValorBase"});
        imposto.COFINS.pCOFINS = ini.Decimal(s, {"pCOFINS", "Aliquota"});
        imposto.COFINS.qBCProd = ini.Decimal(s, {"qBCProd", "Quantidade"});
        imposto.COFINS.vAliqProd = ini.Decimal(s, {"vAliqProd", "ValorAliquota"});
        imposto.COFINS.vCOFINS = ini.Decimal(s, {"vCOFINS", "Valor"});
      }
    }
    const TSecao st = ini.Chaves(Secao("COFINSST", item, 3));
    if (SubstituicaoPresente(st)) {
      TCOFINSST& c = imposto.COFINSST;
      c.vBC = ini.Decimal(st, {"vBC", "ValorBase"});
      c.pCOFINS = ini.Decimal(st, {"pCOFINS", "AliquotaPerc"});
      c.qBCProd = ini.Decimal(st, {"qBCProd", "Quantidade"});
      c.vAliqProd = ini.Decimal(st, {"vAliqProd", "AliquotaValor"});
      c.vCOFINS = ini.Decimal(st, {"vCOFINS", "ValorCOFINSST"});
      c.indSomaCOFINSST = ini.Codigo(TextToIndSomaCOFINSST, st, {"indSomaCOFINSST"});
    }
  }

  // Read when its base (ValorBase, the older name winning, else vBC) is above 0; the city
  // of the taxable event must then be an integer.
  void LerISSQN(int item, TISSQN& iss) {
    const TNomeSecao nome_s = Secao("ISSQN", item, 3);
    const TSecao s = ini.Chaves(nome_s);
    const std::string base = ini.Texto(s, {"ValorBase", "vBC"});
    if (!Preenchido(base)) return;
    // A base that is no number is the form's error, never an item read without its ISSQN.
    const double vBC = ini.Decimal(s, {"ValorBase", "vBC"});
    if (vBC <= 0) return;
    iss.vBC = vBC;
    iss.vAliq = ini.Decimal(s, {"vAliq", "Aliquota"});
    iss.vISSQN = ini.Decimal(s, {"vISSQN", "ValorISSQN"});
    iss.cMunFG = ini.InteiroEstrito(s, nome_s, {"cMunFG", "MunicipioFatoGerador"});
    iss.cListServ = ini.Texto(s, {"cListServ", "CodigoServico"});
    iss.cSitTrib = ini.Codigo(TextToCSitTribISSQN, s, {"cSitTrib"});
    iss.vDeducao = ini.Decimal(s, {"vDeducao", "ValorDeducao"});
    iss.vOutro = ini.Decimal(s, {"vOutro", "ValorOutro"});
    iss.vDescIncond = ini.Decimal(s, {"vDescIncond", "ValorDescontoIncondicional"});
    iss.vDescCond = ini.Decimal(s, {"vDescCond", "vDescontoCondicional"});
    iss.vISSRet = ini.Decimal(s, {"vISSRet", "ValorISSRetido"});
    iss.indISS = ini.Codigo(TextToIndISS, s, {"indISS"});
    iss.cServico = ini.Texto(s, {"cServico"});
    iss.cMun = ini.Inteiro(s, {"cMun"});
    iss.cPais = ini.Inteiro(s, {"cPais"}, 1058);
    iss.nProcesso = ini.Texto(s, {"nProcesso"});
    iss.indIncentivo = ini.Codigo(dfe::CodigoParaIndIncentivo, s, {"indIncentivo"});
  }

  void LerIS(int item, TgIS& is) {
    const TNomeSecao s = Secao("IS", item, 3);
    if (!ini.Existe(s)) return;
    is.CSTIS = ini.Texto(s, {"CSTIS"});
    is.cClassTribIS = ini.Texto(s, {"cClassTribIS"});
    is.vBCIS = ini.Decimal(s, {"vBCIS"});
    is.pIS = ini.Decimal(s, {"pIS"});
    is.pISEspec = ini.Decimal(s, {"pISEspec"});
    is.uTrib = ini.Texto(s, {"uTrib"});
    is.qTrib = ini.Decimal(s, {"qTrib"});
    is.vIS = ini.Decimal(s, {"vIS"});
  }

  // The sections of a tax-reform group and its sub-groups: each is read only when it
  // exists, and its own sub-sections only under it.
  void LerGrupoDoIBS(std::string_view nome, double& aliquota, double& valor, std::string_view chaveAliquota,
                     std::string_view chaveValor, TgDif& dif, TgDevTrib& dev, TgRed& red) {
    const TSecao s = ini.Chaves(nome);
    aliquota = ini.Decimal(s, {chaveAliquota});
    valor = ini.Decimal(s, {chaveValor});
    dif.pDif = ini.Decimal(s, {"pDif"});
    dif.vDif = ini.Decimal(s, {"vDif"});
    dev.vDevTrib = ini.Decimal(s, {"vDevTrib"});
    red.pRedAliq = ini.Decimal(s, {"pRedAliq"});
    red.pAliqEfet = ini.Decimal(s, {"pAliqEfet"});
  }

  void LerIBSCBS(int item, TIBSCBS& t) {
    auto secao = [item](std::string_view prefixo) { return Secao(prefixo, item, 3); };
    const TNomeSecao s = secao("IBSCBS");
    if (!ini.Existe(s)) return;
    t.CST = dfe::TextoParaCSTIBSCBS(ini.Texto(s, {"CST"}));
    t.cClassTrib = ini.Texto(s, {"cClassTrib"});
    t.indDoacao = ini.Codigo(dfe::CodigoParaIndicadorEx, s, {"indDoacao"});

    if (const TNomeSecao g = secao("gIBSCBS"); ini.Existe(g)) {
      TgIBSCBS& c = t.gIBSCBS;
      c.vBC = ini.Decimal(g, {"vBC"});
      c.vIBS = ini.Decimal(g, {"vIBS"});
      if (const TNomeSecao u = secao("gIBSUF"); ini.Existe(u))
        LerGrupoDoIBS(u, c.gIBSUF.pIBSUF, c.gIBSUF.vIBSUF, "pIBSUF", "vIBSUF", c.gIBSUF.gDif, c.gIBSUF.gDevTrib,
                      c.gIBSUF.gRed);
      if (const TNomeSecao m = secao("gIBSMun"); ini.Existe(m))
        LerGrupoDoIBS(m, c.gIBSMun.pIBSMun, c.gIBSMun.vIBSMun, "pIBSMun", "vIBSMun", c.gIBSMun.gDif,
                      c.gIBSMun.gDevTrib, c.gIBSMun.gRed);
      if (const TNomeSecao b = secao("gCBS"); ini.Existe(b))
        LerGrupoDoIBS(b, c.gCBS.pCBS, c.gCBS.vCBS, "pCBS", "vCBS", c.gCBS.gDif, c.gCBS.gDevTrib, c.gCBS.gRed);
      if (const TNomeSecao r = secao("gTribRegular"); ini.Existe(r)) {
        TgTribRegular& reg = c.gTribRegular;
        reg.CSTReg = dfe::TextoParaCSTIBSCBS(ini.Texto(r, {"CSTReg"}));
        reg.cClassTribReg = ini.Texto(r, {"cClassTribReg"});
        reg.pAliqEfetRegIBSUF = ini.Decimal(r, {"pAliqEfetRegIBSUF"});
        reg.vTribRegIBSUF = ini.Decimal(r, {"vTribRegIBSUF"});
        reg.pAliqEfetRegIBSMun = ini.Decimal(r, {"pAliqEfetRegIBSMun"});
        reg.vTribRegIBSMun = ini.Decimal(r, {"vTribRegIBSMun"});
        reg.pAliqEfetRegCBS = ini.Decimal(r, {"pAliqEfetRegCBS"});
        reg.vTribRegCBS = ini.Decimal(r, {"vTribRegCBS"});
      }
      if (const TNomeSecao gov = secao("gTribCompraGov"); ini.Existe(gov)) {
        TgTribCompraGov& cg = c.gTribCompraGov;
        cg.pAliqIBSUF = ini.Decimal(gov, {"pAliqIBSUF"});
        cg.vTribIBSUF = ini.Decimal(gov, {"vTribIBSUF"});
        cg.pAliqIBSMun = ini.Decimal(gov, {"pAliqIBSMun"});
        cg.vTribIBSMun = ini.Decimal(gov, {"vTribIBSMun"});
        cg.pAliqCBS = ini.Decimal(gov, {"pAliqCBS"});
        cg.vTribCBS = ini.Decimal(gov, {"vTribCBS"});
      }
    }

    if (const TNomeSecao m = secao("gIBSCBSMono"); ini.Existe(m)) {
      TgIBSCBSMono& mono = t.gIBSCBSMono;
      mono.vTotIBSMonoItem = ini.Decimal(m, {"vTotIBSMonoItem"});
      mono.vTotCBSMonoItem = ini.Decimal(m, {"vTotCBSMonoItem"});
      if (const TNomeSecao p = secao("gMonoPadrao"); ini.Existe(p)) {
        mono.gMonoPadrao.qBCMono = ini.Decimal(p, {"qBCMono"});
        mono.gMonoPadrao.adRemIBS = ini.Decimal(p, {"adRemIBS"});
        mono.gMonoPadrao.adRemCBS = ini.Decimal(p, {"adRemCBS"});
        mono.gMonoPadrao.vIBSMono = ini.Decimal(p, {"vIBSMono"});
        mono.gMonoPadrao.vCBSMono = ini.Decimal(p, {"vCBSMono"});
      }
      if (const TNomeSecao r = secao("gMonoReten"); ini.Existe(r)) {
        mono.gMonoReten.qBCMonoReten = ini.Decimal(r, {"qBCMonoReten"});
        mono.gMonoReten.adRemIBSReten = ini.Decimal(r, {"adRemIBSReten"});
        mono.gMonoReten.vIBSMonoReten = ini.Decimal(r, {"vIBSMonoReten"});
        mono.gMonoReten.adRemCBSReten = ini.Decimal(r, {"adRemCBSReten"});
        mono.gMonoReten.vCBSMonoReten = ini.Decimal(r, {"vCBSMonoReten"});
      }
      if (const TNomeSecao r = secao("gMonoRet"); ini.Existe(r)) {
        mono.gMonoRet.qBCMonoRet = ini.Decimal(r, {"qBCMonoRet"});
        mono.gMonoRet.adRemIBSRet = ini.Decimal(r, {"adRemIBSRet"});
        mono.gMonoRet.vIBSMonoRet = ini.Decimal(r, {"vIBSMonoRet"});
        mono.gMonoRet.adRemCBSRet = ini.Decimal(r, {"adRemCBSRet"});
        mono.gMonoRet.vCBSMonoRet = ini.Decimal(r, {"vCBSMonoRet"});
      }
      if (const TNomeSecao d = secao("gMonoDif"); ini.Existe(d)) {
        mono.gMonoDif.pDifIBS = ini.Decimal(d, {"pDifIBS"});
        mono.gMonoDif.vIBSMonoDif = ini.Decimal(d, {"vIBSMonoDif"});
        mono.gMonoDif.pDifCBS = ini.Decimal(d, {"pDifCBS"});
        mono.gMonoDif.vCBSMonoDif = ini.Decimal(d, {"vCBSMonoDif"});
      }
    }

    if (const TNomeSecao g = secao("gTransfCred"); ini.Existe(g)) {
      t.gTransfCred.vIBS = ini.Decimal(g, {"vIBS"});
      t.gTransfCred.vCBS = ini.Decimal(g, {"vCBS"});
    }
    if (const TNomeSecao g = secao("gAjusteCompet"); ini.Existe(g)) {
      t.gAjusteCompet.competApur = ini.DataHora(g, {"competApur"});
      t.gAjusteCompet.vIBS = ini.Decimal(g, {"vIBS"});
      t.gAjusteCompet.vCBS = ini.Decimal(g, {"vCBS"});
    }
    if (const TNomeSecao g = secao("gEstornoCred"); ini.Existe(g)) {
      t.gEstornoCred.vIBSEstCred = ini.Decimal(g, {"vIBSEstCred"});
      t.gEstornoCred.vCBSEstCred = ini.Decimal(g, {"vCBSEstCred"});
    }
    if (const TNomeSecao g = secao("gCredPresOper"); ini.Existe(g)) {
      TgCredPresOper& cp = t.gCredPresOper;
      cp.vBCCredPres = ini.Decimal(g, {"vBCCredPres"});
      cp.cCredPres = dfe::TextoParaCCredPres(ini.Texto(g, {"cCredPres"}));
      for (auto [prefixo, grupo] : {std::pair{"gIBSCredPres", &cp.gIBSCredPres}, std::pair{"gCBSCredPres", &cp.gCBSCredPres}}) {
        const TNomeSecao c = secao(prefixo);
        if (!ini.Existe(c)) continue;
        grupo->pCredPres = ini.Decimal(c, {"pCredPres"});
        grupo->vCredPres = ini.Decimal(c, {"vCredPres"});
        grupo->vCredPresCondSus = ini.Decimal(c, {"vCredPresCondSus"});
      }
    }
    if (const TNomeSecao g = secao("gCredPresIBSZFM"); ini.Existe(g)) {
      t.gCredPresIBSZFM.competApur = ini.DataHora(g, {"competApur"});
      t.gCredPresIBSZFM.tpCredPresIBSZFM = TextToTpCredPresIBSZFM(ini.Texto(g, {"tpCredPresIBSZFM"}));
      t.gCredPresIBSZFM.vCredPresIBSZFM = ini.Decimal(g, {"vCredPresIBSZFM"});
    }
  }

  // ---- Totals -----------------------------------------------------------------------------

  void LerTotal() {
    const std::string s = "Total";
    TICMSTot& t = NFe.Total.ICMSTot;
    t.vBC = ini.Decimal(s, {"vBC", "BaseICMS"});
    t.vICMS = ini.Decimal(s, {"vICMS", "ValorICMS"});
    t.vICMSDeson = ini.Decimal(s, {"vICMSDeson"});
    t.vFCP = ini.Decimal(s, {"vFCP", "ValorFCP"});
    t.vBCST = ini.Decimal(s, {"vBCST", "BaseICMSSubstituicao"});
    t.vST = ini.Decimal(s, {"vST", "ValorICMSSubstituicao"});
    t.vFCPST = ini.Decimal(s, {"vFCPST", "ValorFCPST"});
    t.vFCPSTRet = ini.Decimal(s, {"vFCPSTRet", "ValorFCPSTRet"});
    t.qBCMono = ini.Decimal(s, {"qBCMono"});
    t.vICMSMono = ini.Decimal(s, {"vICMSMono"});
    t.qBCMonoReten = ini.Decimal(s, {"qBCMonoReten"});
    t.vICMSMonoReten = ini.Decimal(s, {"vICMSMonoReten"});
    t.qBCMonoRet = ini.Decimal(s, {"qBCMonoRet"});
    t.vICMSMonoRet = ini.Decimal(s, {"vICMSMonoRet"});
    t.vProd = ini.Decimal(s, {"vProd", "ValorProduto"});
    t.vFrete = ini.Decimal(s, {"vFrete", "ValorFrete"});
    t.vSeg = ini.Decimal(s, {"vSeg", "ValorSeguro"});
    t.vDesc = ini.Decimal(s, {"vDesc", "ValorDesconto"});
    t.vII = ini.Decimal(s, {"vII", "ValorII"});
    t.vIPI = ini.Decimal(s, {"vIPI", "ValorIPI"});
    t.vIPIDevol = ini.Decimal(s, {"vIPIDevol", "ValorIPIDevol"});
    t.vPIS = ini.Decimal(s, {"vPIS", "ValorPIS"});
    t.vCOFINS = ini.Decimal(s, {"vCOFINS", "ValorCOFINS"});
    t.vOutro = ini.Decimal(s, {"vOutro", "ValorOutrasDespesas"});
    t.vNF = ini.Decimal(s, {"vNF", "ValorNota"});
    t.vTotTrib = ini.Decimal(s, {"vTotTrib"});
    t.vFCPUFDest = ini.Decimal(s, {"vFCPUFDest"});
    t.vICMSUFDest = ini.Decimal(s, {"vICMSUFDest"});
    t.vICMSUFRemet = ini.Decimal(s, {"vICMSUFRemet"});
    NFe.Total.vNFTot = ini.Decimal(s, {"vNFTot"});
    LerTotaisDaReforma();
  }

  void LerTotaisDaReforma() {
    TTotal& total = NFe.Total;
    if (ini.Existe("ISTot")) total.ISTot.vIS = ini.Decimal("ISTot", {"vIS"});
    if (!ini.Existe("IBSCBSTot")) return;
    TIBSCBSTot& t = total.IBSCBSTot;
    t.vBCIBSCBS = ini.Decimal("IBSCBSTot", {"vBCIBSCBS"});
    if (ini.Existe("gIBS")) {
      t.gIBS.vIBS = ini.Decimal("gIBS", {"vIBS"});
      t.gIBS.vCredPres = ini.Decimal("gIBS", {"vCredPres"});
      t.gIBS.vCredPresCondSus = ini.Decimal("gIBS", {"vCredPresCondSus"});
      if (ini.Existe("gIBSUFTot")) {
        t.gIBS.gIBSUFTot.vDif = ini.Decimal("gIBSUFTot", {"vDif"});
        t.gIBS.gIBSUFTot.vDevTrib = ini.Decimal("gIBSUFTot", {"vDevTrib"});
        t.gIBS.gIBSUFTot.vIBSUF = ini.Decimal("gIBSUFTot", {"vIBSUF"});
      }
      if (ini.Existe("gIBSMunTot")) {
        t.gIBS.gIBSMunTot.vDif = ini.Decimal("gIBSMunTot", {"vDif"});
        t.gIBS.gIBSMunTot.vDevTrib = ini.Decimal("gIBSMunTot", {"vDevTrib"});
        t.gIBS.gIBSMunTot.vIBSMun = ini.Decimal("gIBSMunTot", {"vIBSMun"});
      }
    }
    if (ini.Existe("gCBSTot")) {
      t.gCBS.vDif = ini.Decimal("gCBSTot", {"vDif"});
      t.gCBS.vDevTrib = ini.Decimal("gCBSTot", {"vDevTrib"});
      t.gCBS.vCBS = ini.Decimal("gCBSTot", {"vCBS"});
      t.gCBS.vCredPres = ini.Decimal("gCBSTot", {"vCredPres"});
      t.gCBS.vCredPresCondSus = ini.Decimal("gCBSTot", {"vCredPresCondSus"});
    }
    if (ini.Existe("gMono")) {
      t.gMono.vIBSMono = ini.Decimal("gMono", {"vIBSMono"});
      t.gMono.vCBSMono = ini.Decimal("gMono", {"vCBSMono"});
      t.gMono.vIBSMonoReten = ini.Decimal("gMono", {"vIBSMonoReten"});
      t.gMono.vCBSMonoReten = ini.Decimal("gMono", {"vCBSMonoReten"});
      t.gMono.vIBSMonoRet = ini.Decimal("gMono", {"vIBSMonoRet"});
      t.gMono.vCBSMonoRet = ini.Decimal("gMono", {"vCBSMonoRet"});
    }
    if (ini.Existe("gEstornoCredTot")) {
      t.gEstornoCred.vIBSEstCred = ini.Decimal("gEstornoCredTot", {"vIBSEstCred"});
      t.gEstornoCred.vCBSEstCred = ini.Decimal("gEstornoCredTot", {"vCBSEstCred"});
    }
  }

  void LerISSQNtot() {
    const std::string s = "ISSQNtot";
    TISSQNtot& t = NFe.Total.ISSQNtot;
    t.vServ = ini.Decimal(s, {"vServ", "ValorServicos"});
    t.vBC = ini.Decimal(s, {"vBC", "ValorBaseISS"});
    t.vISS = ini.Decimal(s, {"vISS", "ValorISSQN"});
    t.vPIS = ini.Decimal(s, {"vPIS", "ValorPISISS"});
    t.vCOFINS = ini.Decimal(s, {"vCOFINS", "ValorCONFINSISS"});
    t.dCompet = ini.DataHora(s, {"dCompet"});
    t.vDeducao = ini.Decimal(s, {"vDeducao"});
    t.vOutro = ini.Decimal(s, {"vOutro"});
    t.vDescIncond = ini.Decimal(s, {"vDescIncond"});
    t.vDescCond = ini.Decimal(s, {"vDescCond"});
    t.vISSRet = ini.Decimal(s, {"vISSRet"});
    t.cRegTrib = ini.Texto(s, {"cRegTrib"}).empty() ? Leniente(dfe::CodigoParaRegTribISSQN, "0")
                                                      : ini.Codigo(dfe::CodigoParaRegTribISSQN, s, {"cRegTrib"});
  }

  void LerRetTrib() {
    const std::string s = "retTrib";
    TretTrib& t = NFe.Total.retTrib;
    t.vRetPIS = ini.Decimal(s, {"vRetPIS"});
    t.vRetCOFINS = ini.Decimal(s, {"vRetCOFINS"});
    t.vRetCSLL = ini.Decimal(s, {"vRetCSLL"});
    t.vBCIRRF = ini.Decimal(s, {"vBCIRRF"});
    t.vIRRF = ini.Decimal(s, {"vIRRF"});
    t.vBCRetPrev = ini.Decimal(s, {"vBCRetPrev"});
    t.vRetPrev = ini.Decimal(s, {"vRetPrev"});
  }

  // ---- Transport --------------------------------------------------------------------------

  void LerTransportador() {
    const std::string s = Escolher(ini, "Transportador", "transp");
    TTransp& transp = NFe.Transp;
    transp.modFrete = ini.Codigo(TextToModFrete, s, {"modFrete", "FretePorConta"}, "0");
    transp.Transporta.CNPJCPF = ini.Texto(s, {"CNPJCPF"});
    transp.Transporta.xNome = ini.Texto(s, {"xNome", "NomeRazao"});
    transp.Transporta.IE = ini.Texto(s, {"IE"});
    transp.Transporta.xEnder = ini.Texto(s, {"xEnder", "Endereco"});
    transp.Transporta.xMun = ini.Texto(s, {"xMun", "Cidade"});
    transp.Transporta.UF = ini.Texto(s, {"UF"});
    transp.retTransp.vServ = ini.Decimal(s, {"vServ", "ValorServico"});
    transp.retTransp.vBCRet = ini.Decimal(s, {"vBCRet", "ValorBase"});
    transp.retTransp.pICMSRet = ini.Decimal(s, {"pICMSRet", "Aliquota"});
    transp.retTransp.vICMSRet = ini.Decimal(s, {"vICMSRet", "Valor"});
    transp.retTransp.CFOP = ini.Texto(s, {"CFOP"});
    transp.retTransp.cMunFG = ini.Inteiro(s, {"cMunFG", "CidadeCod"});
    transp.veicTransp.placa = ini.Texto(s, {"Placa"});
    transp.veicTransp.UF = ini.Texto(s, {"UFPlaca"});
    transp.veicTransp.RNTC = ini.Texto(s, {"RNTC"});
    transp.vagao = ini.Texto(s, {"vagao"});
    transp.balsa = ini.Texto(s, {"balsa"});
  }

  void LerReboques() {
    for (int i = 1; i <= Maximo(3); ++i) {
      const TSecao s = ini.Chaves(Secao("Reboque", i, 3));
      const std::string placa = ini.Texto(s, {"placa"});
      if (!Preenchido(placa)) break;
      TReboqueCollectionItem& reboque = *NFe.Transp.Reboque.New();
      reboque.placa = placa;
      reboque.UF = ini.Texto(s, {"UF"});
      reboque.RNTC = ini.Texto(s, {"RNTC"});
    }
  }

  void LerVolumes() {
    static const Nomes kQVol{"qVol", "Quantidade"}, kEsp{"esp", "Especie"}, kMarca{"Marca"},
        kNVol{"nVol", "Numeracao"}, kPesoL{"pesoL", "PesoLiquido"}, kPesoB{"pesoB", "PesoBruto"};
    for (int i = 1; i <= Maximo(3); ++i) {
      const TSecao s = ini.Chaves(Escolher(ini, Secao("Volume", i, 3), Secao("vol", i, 3)));
      bool algum = false;
      for (const Nomes& chaves : {kQVol, kEsp, kMarca, kNVol, kPesoL, kPesoB})
        algum = algum || !ini.Texto(s, chaves).empty();
      if (!algum) break;
      TVolCollectionItem& vol = *NFe.Transp.Vol.New();
      vol.qVol = ini.Inteiro(s, kQVol);
      vol.esp = ini.Texto(s, kEsp);
      vol.marca = ini.Texto(s, kMarca);
      vol.nVol = ini.Texto(s, kNVol);
      vol.pesoL = ini.Decimal(s, kPesoL);
      vol.pesoB = ini.Decimal(s, kPesoB);
      for (int j = 1; j <= Maximo(3); ++j) {
        const TSecao l = ini.Chaves(Escolher(ini, Secao("lacres", i, j, 3), Secao("Lacre", i, j, 3)));
        const std::string nLacre = ini.Texto(l, {"nLacre"});
        if (!Preenchido(nLacre)) break;
        vol.Lacres.New()->nLacre = nLacre;
      }
    }
  }

  // ---- Billing and payment ----------------------------------------------------------------

  void LerFatura() {
    const std::string s = Escolher(ini, "Fatura", "fat");
    TFat& fat = NFe.Cobr.Fat;
    fat.nFat = ini.Texto(s, {"nFat", "Numero"});
    fat.vOrig = ini.Decimal(s, {"vOrig", "ValorOriginal"});
    fat.vDesc = ini.Decimal(s, {"vDesc", "ValorDesconto"});
    fat.vLiq = ini.Decimal(s, {"vLiq", "ValorLiquido"});
  }

  void LerDuplicatas() {
    for (int i = 1; i <= Maximo(3); ++i) {
      const TSecao s = ini.Chaves(Escolher(ini, Secao("Duplicata", i, 3), Secao("dup", i, 3)));
      const std::string nDup = ini.Texto(s, {"nDup", "Numero"});
      if (!Preenchido(nDup)) break;
      TDupCollectionItem& dup = *NFe.Cobr.Dup.New();
      dup.nDup = nDup;
      dup.dVenc = ini.DataHora(s, {"dVenc", "DataVencimento"});
      dup.vDup = ini.Decimal(s, {"vDup", "Valor"});
    }
  }

  void LerPagamentos() {
    for (int i = 1; i <= Maximo(3); ++i) {
      const TSecao s = ini.Chaves(Secao("pag", i, 3));
      const std::string tPag = ini.Texto(s, {"tpag"});
      if (!Preenchido(tPag)) break;
      TpagCollectionItem& pag = *NFe.pag.New();
      pag.tPag = ini.Codigo(TextToTPag, s, {"tpag"});
      pag.xPag = ini.Texto(s, {"xPag"});
      pag.vPag = ini.Decimal(s, {"vPag"});
      pag.dPag = ini.DataHora(s, {"dPag"});
      pag.CNPJPag = ini.Texto(s, {"CNPJPag"});
      pag.UFPag = ini.Texto(s, {"UFPag"});
      pag.indPag = TextToIndicadorPagamento(ini.Texto(s, {"indPag"}));
      pag.tpIntegra = ini.Codigo(dfe::CodigoParaTpIntegra, s, {"tpIntegra"});
      pag.CNPJ = ini.Texto(s, {"CNPJ"});
      pag.tBand = ini.Codigo(TextToTBand, s, {"tBand"});
      pag.cAut = ini.Texto(s, {"cAut"});
      pag.CNPJReceb = ini.Texto(s, {"CNPJReceb"});
      pag.idTermPag = ini.Texto(s, {"idTermPag"});
      // The change of the whole payment: the last positive one given.
      const double troco = ini.Decimal(s, {"vTroco"});
      if (troco > 0) NFe.pag.vTroco = troco;
    }
  }

  // ---- Closing groups ---------------------------------------------------------------------

  void LerInfIntermed() {
    NFe.infIntermed.CNPJ = ini.Texto("infIntermed", {"CNPJ"});
    NFe.infIntermed.idCadIntTran = ini.Texto("infIntermed", {"idCadIntTran"});
  }

  void LerDadosAdicionais() {
    const std::string s = Escolher(ini, "DadosAdicionais", "infAdic");
    NFe.InfAdic.infAdFisco = ini.Texto(s, {"infAdFisco", "Fisco"});
    NFe.InfAdic.infCpl = ini.Texto(s, {"infCpl", "Complemento"});
  }

  template <class TLista>
  void LerObservacoes(TLista& lista, std::string_view prefixo, std::string_view prefixoAntigo) {
    for (int i = 1; i <= Maximo(3); ++i) {
      const TNomeSecao s = prefixoAntigo.empty()
                                ? Secao(prefixo, i, 3)
                                : Escolher(ini, Secao(prefixo, i, 3), Secao(prefixoAntigo, i, 3));
      const std::string xCampo = ini.Texto(s, {"xCampo", "Campo"});
      if (!Preenchido(xCampo)) break;
      auto& obs = *lista.New();
      obs.xCampo = xCampo;
      obs.xTexto = ini.Texto(s, {"xTexto", "Texto"});
    }
  }

  void LerObservacoes() {
    LerObservacoes(NFe.InfAdic.obsCont, "obsCont", "InfAdic");
    LerObservacoes(NFe.InfAdic.obsFisco, "obsFisco", "");
  }

  void LerProcRef() {
    for (int i = 1; i <= Maximo(3); ++i) {
      const TSecao s = ini.Chaves(Secao("procRef", i, 3));
      const std::string nProc = ini.Texto(s, {"nProc"});
      if (!Preenchido(nProc)) break;
      TprocRefCollectionItem& proc = *NFe.InfAdic.procRef.New();
      proc.nProc = nProc;
      proc.indProc = ini.Codigo(TextToIndProc, s, {"indProc"}, "0");
      proc.tpAto = ini.Codigo(TextToTpAto, s, {"tpAto"});
    }
  }

  void LerExporta() {
    const std::string s = "exporta";
    if (!Preenchido(ini.Texto(s, {"UFembarq", "UFSaidaPais"}))) return;
    NFe.exporta.UFembarq = ini.Texto(s, {"UFembarq"});
    NFe.exporta.xLocEmbarq = ini.Texto(s, {"xLocEmbarq"});
    NFe.exporta.UFSaidaPais = ini.Texto(s, {"UFSaidaPais"});
    NFe.exporta.xLocExporta = ini.Texto(s, {"xLocExporta"});
    NFe.exporta.xLocDespacho = ini.Texto(s, {"xLocDespacho"});
  }

  void LerCompra() {
    const std::string s = "compra";
    const std::string xNEmp = ini.Texto(s, {"xNEmp"});
    const std::string xPed = ini.Texto(s, {"xPed"});
    const std::string xCont = ini.Texto(s, {"xCont"});
    if (xNEmp.empty() && xPed.empty() && xCont.empty()) return;
    NFe.compra.xNEmp = xNEmp;
    NFe.compra.xPed = xPed;
    NFe.compra.xCont = xCont;
  }

  void LerCana() {
    const std::string s = "cana";
    Tcana& cana = NFe.cana;
    cana.safra = ini.Texto(s, {"safra"});
    cana.ref = ini.Texto(s, {"ref"});
    cana.qTotMes = ini.Decimal(s, {"qTotMes"});
    cana.qTotAnt = ini.Decimal(s, {"qTotAnt"});
    cana.qTotGer = ini.Decimal(s, {"qTotGer"});
    cana.vFor = ini.Decimal(s, {"vFor"});
    cana.vTotDed = ini.Decimal(s, {"vTotDed"});
    cana.vLiqFor = ini.Decimal(s, {"vLiqFor"});
    for (int i = 1; i <= Maximo(3); ++i) {
      const TNomeSecao d = Secao("forDia", i, 3);
      if (!Preenchido(ini.Texto(d, {"dia"}))) break;
      TForDiaCollectionItem& dia = *cana.fordia.New();
      dia.dia = ini.InteiroEstrito(d, d, {"dia"});
      dia.qtde = ini.Decimal(d, {"qtde"});
    }
    for (int i = 1; i <= Maximo(3); ++i) {
      const TNomeSecao d = Secao("deduc", i, 3);
      const std::string xDed = ini.Texto(d, {"xDed"});
      if (!Preenchido(xDed)) break;
      TDeducCollectionItem& deduc = *cana.deduc.New();
      deduc.xDed = xDed;
      deduc.vDed = ini.Decimal(d, {"vDed"});
    }
  }

  void LerInfNFeSupl() {
    if (!ini.Existe("infNFeSupl")) return;
    NFe.infNFeSupl.qrCode = ini.Texto("infNFeSupl", {"qrCode"});
    NFe.infNFeSupl.urlChave = ini.Texto("infNFeSupl", {"urlChave"});
  }

  void LerInfRespTec() {
    const std::string s = "infRespTec";
    if (!ini.Existe(s)) return;
    NFe.infRespTec.CNPJ = ini.Texto(s, {"CNPJ"});
    NFe.infRespTec.xContato = ini.Texto(s, {"xContato"});
    NFe.infRespTec.email = ini.Texto(s, {"email"});
    NFe.infRespTec.fone = ini.Texto(s, {"fone"});
  }

  void LerDefensivos() {
    for (int i = 1; i <= Maximo(2); ++i) {
      const TSecao s = ini.Chaves(Secao("defensivo", i, 2));
      const std::string nReceituario = ini.Texto(s, {"nReceituario"});
      if (!Preenchido(nReceituario)) break;
      TdefensivoCollectionItem& defensivo = *NFe.agropecuario.defensivo.New();
      defensivo.nReceituario = nReceituario;
      defensivo.CPFRespTec = ini.Texto(s, {"CPFRespTec"});
    }
  }

  void LerGuiaTransito() {
    const std::string s = "guiaTransito";
    if (!ini.Existe(s)) return;
    TguiaTransito& guia = NFe.agropecuario.guiaTransito;
    guia.UFGuia = ini.Texto(s, {"UFGuia"});
    guia.tpGuia = TextToTpGuia(ini.Texto(s, {"tpGuia"}));
    guia.serieGuia = ini.Texto(s, {"serieGuia"});
    guia.nGuia = ini.Texto(s, {"nGuia"}, "0");
  }

  const TFormulario& ini;
  TNFe& NFe;
  const TNFeIniReader& Leitor;
};

}  // namespace

TNFeIniReader::TNFeIniReader(TNFe* AOwner) : NFe(AOwner) {}

bool TNFeIniReader::LerIni(std::string_view AIniString) {
  rtl::TMemIniFile ini;
  foundation::CarregarIniDeArquivoOuTexto(AIniString, ini);
  TFormulario formulario(ini);
  TLeitura(formulario, *NFe, *this).Ler();
  return true;
}

}  // namespace orvo::nfe
