// monitor/nfe/leitor_ini_nfe.cpp — the document groups of the monitor's NF-e INI form, read in
// the form's fixed order: version, identification, references, parties, items (the item
// reading), totals, transport, billing, payments, the closing groups and the contingency.
#include "monitor/nfe/leitor_ini_nfe.h"

#include "foundation/base.h"

#include <charconv>

#include "dfe/dfe_util.h"
#include "dfe/qzd_conversao.h"
#include "foundation/base.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "monitor/core/comandos_texto.h"
#include "monitor/core/controles_configuracao.h"
#include "monitor/nfe/internal/leitura_ini_nfe.h"
#include "nfe/config/nfe_configuracoes.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/notas_fiscais.h"
#include "nfe/orvo_nfe.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

namespace leitura_ini {

namespace {

// Appends `n` in three digits (the lists never pass 999).
void AcrescentarNumero(std::string& nome, int n) {
  char digitos[3] = {static_cast<char>('0' + n / 100 % 10), static_cast<char>('0' + n / 10 % 10),
                     static_cast<char>('0' + n % 10)};
  nome.append(digitos, 3);
}

}  // namespace

TValores::TValores(const orvo::rtl::TMemIniFile& ini) : FBusca(ini) {}

std::string Secao(std::string_view prefixo, int n) {
  std::string nome;
  nome.reserve(prefixo.size() + 3);
  nome.append(prefixo);
  AcrescentarNumero(nome, n);
  return nome;
}

std::string Secao(std::string_view prefixo, int n, int m) {
  std::string nome = Secao(prefixo, n);
  AcrescentarNumero(nome, m);
  return nome;
}

std::string Secao(std::string_view prefixo, int n, int m, int k) {
  std::string nome = Secao(prefixo, n, m);
  AcrescentarNumero(nome, k);
  return nome;
}

const std::string* TValores::Valor(std::string_view secao, Nomes chaves) const {
  return FBusca.Find(secao, chaves);
}

std::string TValores::Texto(std::string_view secao, Nomes chaves, std::string_view padrao) const {
  const std::string* v = Valor(secao, chaves);
  return v != nullptr ? *v : std::string(padrao);
}

// A key given and blank takes the default; one that holds no number is the form's error, naming
// the key, never the default in its place.
int32_t TValores::Inteiro(std::string_view secao, Nomes chaves, int32_t padrao) const {
  for (const std::string_view chave : chaves) {
    const std::string* v = Valor(secao, {chave});
    if (v == nullptr || orvo::rtl::TrimView(*v).empty()) continue;
    int32_t lido = 0;
    if (!orvo::rtl::TryStrToIntDecimal(*v, lido)) orvo::foundation::ErroInteiroDoIni(secao, chave, *v);
    return lido;
  }
  return padrao;
}

int32_t TValores::InteiroEstrito(std::string_view secao, Nomes chaves) const {
  std::string_view chave = chaves.size() > 0 ? *chaves.begin() : std::string_view();
  for (const std::string_view nome : chaves)
    if (Valor(secao, {nome}) != nullptr) {
      chave = nome;
      break;
    }
  return orvo::rtl::StrToIntDaChave(Texto(secao, chaves), secao, chave);
}

// A value given that holds no number is the form's error, naming the key, never the default in
// its place; a blank one takes the default.
double TValores::Decimal(std::string_view secao, Nomes chaves, double padrao) const {
  const std::string* v = Valor(secao, chaves);
  if (v == nullptr) return padrao;
  return orvo::foundation::DecimalDoTextoDoIni(secao, ChaveDada(secao, chaves), *v, padrao);
}

std::string_view TValores::ChaveDada(std::string_view secao, Nomes chaves) const {
  for (const std::string_view chave : chaves)
    if (Valor(secao, {chave}) != nullptr) return chave;
  return chaves.size() > 0 ? *chaves.begin() : std::string_view();
}

void TValores::ErroDeCodigo(std::string_view secao, Nomes chaves, std::string_view valor) const {
  orvo::foundation::ErroCodigoDoIni(secao, ChaveDada(secao, chaves), valor);
}

// A date that does not read is the form's error, naming the key (never the library's English text).
orvo::rtl::TDateTime TValores::Data(std::string_view secao, Nomes chaves) const {
  const std::string* v = Valor(secao, chaves);
  if (v == nullptr || v->empty() || *v == "0") return 0;
  orvo::rtl::TDateTime data = 0;
  if (!orvo::rtl::TryStrToDate(*v, data)) orvo::foundation::ErroDataDoIni(secao, ChaveDada(secao, chaves), *v);
  return data;
}

orvo::rtl::TDateTime TValores::DataHora(std::string_view secao, Nomes chaves) const {
  const std::string* v = Valor(secao, chaves);
  if (v == nullptr) return 0;
  try {
    return orvo::foundation::TextoParaDataHoraCompat(*v);
  } catch (const orvo::rtl::EConvertError&) {
    orvo::foundation::ErroDataDoIni(secao, ChaveDada(secao, chaves), *v);
  }
}

}  // namespace leitura_ini

namespace {

using namespace orvo::nfe;
using leitura_ini::Nomes;
using leitura_ini::Secao;
using leitura_ini::TValores;
using orvo::rtl::Currency;

constexpr int kMaximo = leitura_ini::kMaximoDaLista;

// The means of payment whose integration type is "2" (not integrated) unless the form says
// otherwise: cards, vouchers, boleto, instant payment and transfer.
bool MeioComIntegracao(std::string_view tPag) {
  for (std::string_view meio : {"03", "04", "10", "11", "12", "13", "15", "17", "18"})
    if (tPag == meio) return true;
  return false;
}

// Fewer than 14 characters: a CPF, not a CNPJ.
bool DocumentoCurto(std::string_view documento) { return orvo::rtl::Utf8Length(documento) < 14; }

// A city code of 0 or less is looked up by the city's name and state.
int CidadeOuBusca(int cMun, std::string_view xMun, std::string_view uf) {
  return cMun > 0 ? cMun : LocalizarCodigoMunicipio(xMun, uf);
}

class TLeitura {
 public:
  TLeitura(const TValores& ini, TNFe& nfe, TOrvoNFe& componente, const TControlesConfiguracao& controles)
      : ini(ini), NFe(nfe), Componente(componente), Controles(controles) {}

  void Ler() {
    NFe.infNFe.Versao = ini.Decimal("infNFe", {"versao"},
                                    VersaoDFNFeToFloat(Componente.Configuracoes().Geral().VersaoDF()));
    LerIdentificacao();
    LerReferencias();
    LerEmitente();
    LerAvulsa();
    LerDestinatario();
    LerLocal("Retirada", NFe.Retirada);
    LerLocal("Entrega", NFe.Entrega);
    if (Controles.ckbEnviarCNPJContador) {
      const std::string contador = orvo::rtl::Trim(Controles.edtContabilista);
      if (!contador.empty()) NFe.autXML.New()->CNPJCPF = contador;
    }
    leitura_ini::LerItens(ini, NFe, Controles, Somas);
    LerTotal();
    LerISSQNtot();
    LerRetTrib();
    LerTotalIBSCBS();
    LerTransporte();
    LerCobranca();
    LerPagamentos();
    LerInformacoesFinais();
    if (Componente.Configuracoes().Geral().FormaEmissao == dfe::TOrvoTipoEmissao::teContingencia) {
      NFe.Ide.dhCont = orvo::rtl::Now();
      NFe.Ide.xJust = kJustificativaContingencia;
    } else if (NFe.Ide.tpEmis != dfe::TOrvoTipoEmissao::teNormal) {
      // Every contingency form states when it began and why; a form that gives neither gets
      // the moment of issue and the usual reason.
      if (NFe.Ide.dhCont == 0) NFe.Ide.dhCont = orvo::rtl::Now();
      if (orvo::rtl::Trim(NFe.Ide.xJust).empty()) NFe.Ide.xJust = kJustificativaContingencia;
    }
  }

 private:
  // ---- Identification and references ---------------------------------------------------

  void LerIdentificacao() {
    const std::string_view s = "Identificacao";
    TIde& ide = NFe.Ide;
    ide.natOp = ini.Texto(s, {"NaturezaOperacao", "natOp"});
    ide.indPag = ini.Codigo(TextToIndPag, s, {"FormaPag", "indPag"}, "0");
    ide.modelo = ini.Inteiro(s, {"Modelo", "mod"}, 55);
    // Only the NF-e and the NFC-e are written from this form; another model would take the
    // NFC-e's road and fail later on a message about another field.
    if (ide.modelo != 55 && ide.modelo != 65)
      for (const std::string_view chave : {"Modelo", "mod"})  // the key the number came from
        if (const std::string* v = ini.Valor(s, {chave}); v != nullptr && !orvo::rtl::TrimView(*v).empty())
          orvo::foundation::ErroCodigoDoIni(s, chave, *v);
    ide.serie = ini.Inteiro(s, {"Serie"}, 1);
    ide.nNF = ini.Inteiro(s, {"Numero", "nNF"}, 0);
    ide.cNF = dfe::CodigoNumericoAleatorio(ide.nNF, 8);

    ide.dEmi = DataHoraOuAgora(s, {"Emissao", "dEmi", "dhEmi"});
    ide.dSaiEnt = DataHoraOuAgora(s, {"Saida", "dSaiEnt"});
    const orvo::rtl::TDateTime hora = HoraDeSaida(s);
    if (ide.dSaiEnt > 0 && orvo::rtl::TimeOf(ide.dSaiEnt) == 0) ide.dSaiEnt += hora;
    if (ide.modelo == 65) {
      // An NFC-e is issued at the moment its form is read (the authority takes it only that
      // close to its receipt), whatever the form says; a moment given that does not read is still
      // the form's error (read above), never passed over unseen.
      ide.dEmi = orvo::rtl::Now();
      ide.dSaiEnt = ide.dEmi;
    }

    NFe.infRespTec.CNPJ = Controles.edtRespTecCNPJ;
    NFe.infRespTec.xContato = Controles.edtRespTecContato;
    NFe.infRespTec.email = Controles.edtRespTecEmail;
    NFe.infRespTec.fone = Controles.edtRespTecFone;

    ide.tpNF = ini.Codigo(dfe::CodigoParaTipoNFe, s, {"Tipo", "tpNF"}, "1");
    ide.idDest = ini.Codigo(TextToIdDest, s, {"idDest"}, "1");
    ide.tpImp = ini.Codigo(dfe::CodigoParaTipoImpressao, s, {"tpImp"}, dfe::TipoImpressaoParaCodigo(ide.tpImp));
    ide.tpEmis = ini.Codigo(dfe::CodigoParaTipoEmissao, s, {"tpemis"},
                            dfe::TipoEmissaoParaCodigo(Componente.Configuracoes().Geral().FormaEmissao));
    ide.finNFe = ini.Codigo(TextToFinNFe, s, {"Finalidade", "finNFe"}, "0");

    // A recipient without a state registration, or known by a CPF, is a final consumer.
    const std::string documento = ini.Texto("Destinatario", {"CNPJ", "CNPJCPF", "CPF"});
    const std::string ie = ini.Texto("Destinatario", {"IE"});
    if (orvo::rtl::TrimView(ie).empty() || DocumentoCurto(documento))
      ide.indFinal = TqzdConsumidorFinal::cfConsumidorFinal;
    else
      ide.indFinal = ini.Codigo(TextToIndFinal, s, {"indFinal"}, "0");

    ide.indPres = ini.Codigo(TextToIndPres, s, {"indPres"}, "0");
    ide.indIntermed = ComIntermediador(s);
    ide.procEmi = ini.Codigo(dfe::CodigoParaProcessoEmissao, s, {"procEmi"}, "0");
    ide.verProc = ini.Texto(s, {"verProc"}, Controles.edtVerProc);
    ide.dhCont = ini.DataHora(s, {"dhCont"});
    ide.xJust = ini.Texto(s, {"xJust"});
  }

  // "2" is a sale through an intermediary's platform; blank, "0" and "1" one without; any other
  // text is the form's error, never a sale without intermediary in its place.
  TindIntermed ComIntermediador(std::string_view s) const {
    const std::string valor = ini.Texto(s, {"indInter"});
    const std::string_view codigo = orvo::rtl::TrimView(valor);
    if (codigo == "2") return TindIntermed::iiOperacaoComIntermediador;
    if (!codigo.empty() && codigo != "0" && codigo != "1") orvo::foundation::ErroCodigoDoIni(s, "indInter", valor);
    return TindIntermed::iiOperacaoSemIntermediador;
  }

  // The exit time the form writes apart (hSaiEnt, as NFE.LerNFe gives it), which completes an
  // exit date given without a time; 0 without an exit date or a time. A time that does not read
  // is refused naming the key.
  orvo::rtl::TDateTime HoraDeSaida(std::string_view s) const {
    const std::string* data = ini.Valor(s, {"Saida", "dSaiEnt"});
    const std::string* hora = ini.Valor(s, {"hSaiEnt"});
    if (data == nullptr || orvo::rtl::TrimView(*data).empty() || hora == nullptr) return 0;
    const std::string_view texto = orvo::rtl::TrimView(*hora);
    if (texto.empty()) return 0;
    orvo::rtl::TDateTime tempo = 0;
    if (!orvo::rtl::TryStrToTime(texto, tempo, orvo::rtl::BrazilianFormatSettings()) || tempo < 0 || tempo >= 1)
      orvo::foundation::ErroDataDoIni(s, "hSaiEnt", *hora);
    return tempo;
  }

  // A date-time key of the form: absent or blank is the current moment, "0" no date.
  orvo::rtl::TDateTime DataHoraOuAgora(std::string_view s, Nomes chaves) const {
    const std::string* v = ini.Valor(s, chaves);
    if (v == nullptr || orvo::rtl::TrimView(*v).empty()) return orvo::rtl::Now();
    return ini.DataHora(s, chaves);
  }

  // The kind of a reference: its Tipo, else the first identifying key with a value; empty
  // when there is none (the list ends).
  std::string TipoDaReferencia(const std::string& s) const {
    const std::string tipo = ini.Texto(s, {"Tipo"});
    if (!tipo.empty() && tipo != leitura_ini::kFim) return orvo::rtl::Utf8UpperCase(tipo);
    static constexpr std::pair<std::string_view, std::string_view> kChaves[] = {
        {"refNFe", "NFE"}, {"refCTe", "CTE"}, {"nECF", "ECF"}, {"IE", "NFP"}, {"CNPJ", "NF"}};
    for (const auto& [chave, tipoDaChave] : kChaves)
      if (!ini.Texto(s, {chave}).empty()) return std::string(tipoDaChave);
    return {};
  }

  void LerReferencias() {
    for (int i = 1; i <= kMaximo; ++i) {
      const std::string s = Secao("NFRef", i);
      const std::string tipo = TipoDaReferencia(s);
      if (tipo.empty()) break;
      TNFrefCollectionItem& ref = *NFe.Ide.NFref.New();
      if (tipo == "NFE") {
        ref.refNFe = ini.Texto(s, {"refNFe"});
      } else if (tipo == "CTE") {
        ref.refCTe = ini.Texto(s, {"refCTe"});
      } else if (tipo == "ECF") {
        ref.RefECF.modelo = ini.Codigo(TextToModRefECF, s, {"ModECF", "mod"}, "");
        ref.RefECF.nECF = ini.Texto(s, {"nECF"});
        ref.RefECF.nCOO = ini.Texto(s, {"nCOO"});
      } else if (tipo == "NF") {
        ref.RefNF.cUF = ini.Inteiro(s, {"cUF"});
        ref.RefNF.AAMM = ini.Texto(s, {"AAMM"});
        ref.RefNF.CNPJ = ini.Texto(s, {"CNPJ"});
        ref.RefNF.modelo = ini.Inteiro(s, {"Modelo", "mod"});
        ref.RefNF.serie = ini.Inteiro(s, {"Serie"});
        ref.RefNF.nNF = ini.Inteiro(s, {"nNF"});
      } else if (tipo == "NFP") {
        ref.RefNFP.cUF = ini.Inteiro(s, {"cUF"});
        ref.RefNFP.AAMM = ini.Texto(s, {"AAMM"});
        ref.RefNFP.CNPJCPF = ini.Texto(s, {"CNPJ", "CPF", "CNPJCPF"});
        ref.RefNFP.IE = ini.Texto(s, {"IE"});
        ref.RefNFP.modelo = ini.Texto(s, {"Modelo", "mod"});
        ref.RefNFP.serie = ini.Inteiro(s, {"Serie"});
        ref.RefNFP.nNF = ini.Inteiro(s, {"nNF"});
      }
    }
  }

  // ---- Parties ----------------------------------------------------------------------------

  // The address of the issuer or the recipient. The street number and the complement are
  // set only when one of their keys has a value, so a form without them keeps what the new
  // document holds.
  void LerEndereco(std::string_view s, TEndereco& ender) const {
    ender.xLgr = ini.Texto(s, {"Logradouro", "xLgr"});
    if (!ini.Texto(s, {"Numero"}).empty() || !ini.Texto(s, {"nro"}).empty())
      ender.nro = ini.Texto(s, {"Numero", "nro"});
    if (!ini.Texto(s, {"Complemento"}).empty() || !ini.Texto(s, {"xCpl"}).empty())
      ender.xCpl = ini.Texto(s, {"Complemento", "xCpl"});
    ender.xBairro = ini.Texto(s, {"Bairro", "xBairro"});
    ender.cMun = ini.Inteiro(s, {"CidadeCod", "cMun"});
    ender.xMun = ini.Texto(s, {"Cidade", "xMun"});
    ender.UF = ini.Texto(s, {"UF"});
    ender.CEP = ini.Inteiro(s, {"CEP"});
    ender.cPais = ini.Inteiro(s, {"PaisCod", "cPais"}, 1058);
    ender.xPais = ini.Texto(s, {"Pais", "xPais"}, "BRASIL");
    ender.fone = ini.Texto(s, {"Fone"});
    ender.cMun = CidadeOuBusca(ender.cMun, ender.xMun, ender.UF);
  }

  void LerEmitente() {
    const std::string_view s = "Emitente";
    TEmit& emit = NFe.Emit;
    emit.CNPJCPF = ini.Texto(s, {"CNPJ", "CNPJCPF"});
    emit.xNome = ini.Texto(s, {"Razao", "xNome"});
    emit.xFant = ini.Texto(s, {"Fantasia", "xFant"});
    emit.IE = ini.Texto(s, {"IE"});
    emit.IEST = ini.Texto(s, {"IEST"});
    emit.IM = ini.Texto(s, {"IM"});
    emit.CNAE = ini.Texto(s, {"CNAE"});
    emit.CRT = ini.Codigo(TextToCRTNFe, s, {"CRT"}, "3");
    LerEndereco(s, emit.EnderEmit);
    NFe.Ide.cUF = CodigoDaUF(emit.EnderEmit.UF);
    NFe.Ide.cMunFG = emit.EnderEmit.cMun;
  }

  void LerAvulsa() {
    const std::string_view s = "Avulsa";
    if (ini.Texto(s, {"CNPJ"}).empty()) return;
    TAvulsa& avulsa = NFe.Avulsa;
    avulsa.CNPJ = ini.Texto(s, {"CNPJ"});
    avulsa.xOrgao = ini.Texto(s, {"xOrgao"});
    avulsa.matr = ini.Texto(s, {"matr"});
    avulsa.xAgente = ini.Texto(s, {"xAgente"});
    avulsa.fone = ini.Texto(s, {"fone"});
    avulsa.UF = ini.Texto(s, {"UF"});
    avulsa.nDAR = ini.Texto(s, {"nDAR"});
    avulsa.dEmi = ini.Data(s, {"dEmi"});
    avulsa.vDAR = ini.Decimal(s, {"vDAR"});
    avulsa.repEmi = ini.Texto(s, {"repEmi"});
    avulsa.dPag = ini.Data(s, {"dPag"});
  }

  void LerDestinatario() {
    const std::string_view s = "Destinatario";
    TDest& dest = NFe.Dest;
    dest.idEstrangeiro = ini.Texto(s, {"idEstrangeiro"});
    dest.CNPJCPF = ini.Texto(s, {"CNPJ", "CNPJCPF", "CPF"});
    dest.xNome = ini.Texto(s, {"NomeRazao", "xNome"});
    dest.IE = ini.Texto(s, {"IE"});
    // Without a state registration, or with a CPF, the recipient is no ICMS contributor.
    if (orvo::rtl::TrimView(dest.IE).empty() || DocumentoCurto(dest.CNPJCPF))
      dest.indIEDest = dfe::TindIEDest::inNaoContribuinte;
    else
      dest.indIEDest = ini.Codigo(dfe::CodigoParaIndIEDest, s, {"indIEDest"}, "1");
    dest.ISUF = ini.Texto(s, {"ISUF"});
    dest.Email = ini.Texto(s, {"Email"});
    LerEndereco(s, dest.EnderDest);
  }

  // The pick-up or delivery place, read only when its CNPJ has a value.
  void LerLocal(std::string_view s, TLocal& local) const {
    if (ini.Texto(s, {"CNPJ"}).empty()) return;
    local.CNPJCPF = ini.Texto(s, {"CNPJ"});
    local.xLgr = ini.Texto(s, {"xLgr"});
    local.nro = ini.Texto(s, {"nro"});
    local.xCpl = ini.Texto(s, {"xCpl"});
    local.xBairro = ini.Texto(s, {"xBairro"});
    local.cMun = ini.Inteiro(s, {"cMun"});
    local.xMun = ini.Texto(s, {"xMun"});
    local.UF = ini.Texto(s, {"UF"});
    local.cMun = CidadeOuBusca(local.cMun, local.xMun, local.UF);
  }

  // ---- Totals -------------------------------------------------------------------------------

  void LerTotal() {
    const std::string_view s = "Total";
    TICMSTot& tot = NFe.Total.ICMSTot;
    if (Controles.cbxForcarAjuste) {
      tot.vBC = Somas.vBCICMS;
      tot.vICMS = Somas.vICMS;
    } else {
      tot.vBC = ini.Decimal(s, {"BaseICMS", "vBC"});
      tot.vICMS = ini.Decimal(s, {"ValorICMS", "vICMS"});
    }
    tot.vICMSDeson = ini.Decimal(s, {"vICMSDeson"});
    tot.vBCST = ini.Decimal(s, {"BaseICMSSubstituicao", "vBCST"});
    tot.vST = ini.Decimal(s, {"ValorICMSSubstituicao", "vST"});
    tot.vFCPST = ini.Decimal(s, {"vFCPST"});
    tot.vProd = ini.Decimal(s, {"ValorProduto", "vProd"});
    tot.vFrete = ini.Decimal(s, {"ValorFrete", "vFrete"});
    tot.vSeg = ini.Decimal(s, {"ValorSeguro", "vSeg"});
    tot.vDesc = ini.Decimal(s, {"ValorDesconto", "vDesc"});
    tot.vII = ini.Decimal(s, {"ValorII", "vII"});
    tot.vIPI = ini.Decimal(s, {"ValorIPI", "vIPI"});
    tot.vIPIDevol = ini.Decimal(s, {"ValorIPIDevol", "vIPIDevol"});
    tot.vPIS = ini.Decimal(s, {"ValorPIS", "vPIS"});
    tot.vCOFINS = ini.Decimal(s, {"ValorCOFINS", "vCOFINS"});
    tot.vOutro = ini.Decimal(s, {"ValorOutrasDespesas", "vOutro"});
    tot.vNF = ini.Decimal(s, {"ValorNota", "vNF"});
    tot.vTotTrib = ini.Decimal(s, {"vTotTrib"});
    tot.vICMSUFDest = ini.Decimal(s, {"vICMSUFDest"});
    tot.vICMSUFRemet = ini.Decimal(s, {"vICMSUFRemet"});
    tot.vFCPUFDest = ini.Decimal(s, {"vFCPUFDest"});
    tot.qBCMono = ini.Decimal(s, {"qBCMono"});
    tot.vICMSMono = ini.Decimal(s, {"vICMSMono"});
    tot.qBCMonoRet = ini.Decimal(s, {"qBCMonoRet"});
    tot.vICMSMonoRet = ini.Decimal(s, {"vICMSMonoRet"});
    tot.qBCMonoReten = ini.Decimal(s, {"qBCMonoReten"});
    tot.vICMSMonoReten = ini.Decimal(s, {"vICMSMonoReten"});
  }

  // A service total: the key of section Total when present, else the key of ISSQNtot.
  double ValorDeServico(std::string_view chaveTotal, std::string_view chaveISSQN) const {
    if (ini.Valor("Total", {chaveTotal}) != nullptr) return ini.Decimal("Total", {chaveTotal});
    return ini.Decimal("ISSQNtot", {chaveISSQN});
  }

  void LerISSQNtot() {
    TISSQNtot& iss = NFe.Total.ISSQNtot;
    iss.vServ = ValorDeServico("ValorServicos", "vServ");
    iss.vBC = ValorDeServico("ValorBaseISS", "vBC");
    iss.vISS = ValorDeServico("ValorISSQN", "vISS");
    iss.vPIS = ValorDeServico("ValorPISISS", "vPIS");
    iss.vCOFINS = ValorDeServico("ValorCONFINSISS", "vCOFINS");
    const std::string_view s = "ISSQNtot";
    iss.dCompet = ini.Data(s, {"dCompet"});
    iss.vDeducao = ini.Decimal(s, {"vDeducao"});
    iss.vOutro = ini.Decimal(s, {"vOutro"});
    iss.vDescIncond = ini.Decimal(s, {"vDescIncond"});
    iss.vDescCond = ini.Decimal(s, {"vDescCond"});
    iss.vISSRet = ini.Decimal(s, {"vISSRet"});
    iss.cRegTrib = ini.Codigo(dfe::CodigoParaRegTribISSQN, s, {"cRegTrib"}, "1");
  }

  void LerRetTrib() {
    const std::string_view s = "retTrib";
    TretTrib& ret = NFe.Total.retTrib;
    ret.vRetPIS = ini.Decimal(s, {"vRetPIS"});
    ret.vRetCOFINS = ini.Decimal(s, {"vRetCOFINS"});
    ret.vRetCSLL = ini.Decimal(s, {"vRetCSLL"});
    ret.vBCIRRF = ini.Decimal(s, {"vBCIRRF"});
    ret.vIRRF = ini.Decimal(s, {"vIRRF"});
    ret.vBCRetPrev = ini.Decimal(s, {"vBCRetPrev"});
    ret.vRetPrev = ini.Decimal(s, {"vRetPrev"});
  }

  // The IBS/CBS totals are the items' sums; no other total of the group is set.
  void LerTotalIBSCBS() {
    const auto reais = [](int64_t centavos) { return static_cast<double>(centavos) / 100.0; };
    TIBSCBSTot& tot = NFe.Total.IBSCBSTot;
    tot.vBCIBSCBS = Somas.vBCIBSCBS.ToDouble();
    tot.gIBS.gIBSUFTot.vIBSUF = reais(Somas.vIBSUF);
    tot.gIBS.gIBSUFTot.vDif = reais(Somas.vDifIBSUF);
    tot.gIBS.gIBSMunTot.vIBSMun = reais(Somas.vIBSMun);
    tot.gIBS.gIBSMunTot.vDif = reais(Somas.vDifIBSMun);
    tot.gIBS.vIBS = reais(Somas.vIBS);
    tot.gCBS.vCBS = reais(Somas.vCBS);
    tot.gCBS.vDif = reais(Somas.vDifCBS);
  }

  // ---- Transport ----------------------------------------------------------------------------

  void LerTransporte() {
    const std::string_view s = "Transportador";
    TTransp& transp = NFe.Transp;
    transp.modFrete = ini.Codigo(TextToModFrete, s, {"FretePorConta", "modFrete"}, "0");
    transp.Transporta.CNPJCPF = ini.Texto(s, {"CNPJCPF"});
    transp.Transporta.xNome = ini.Texto(s, {"NomeRazao", "xNome"});
    transp.Transporta.IE = ini.Texto(s, {"IE"});
    transp.Transporta.xEnder = ini.Texto(s, {"Endereco", "xEnder"});
    transp.Transporta.xMun = ini.Texto(s, {"Cidade", "xMun"});
    transp.Transporta.UF = ini.Texto(s, {"UF"});
    transp.retTransp.vServ = ini.Decimal(s, {"ValorServico", "vServ"});
    transp.retTransp.vBCRet = ini.Decimal(s, {"ValorBase", "vBCRet"});
    transp.retTransp.pICMSRet = ini.Decimal(s, {"Aliquota", "pICMSRet"});
    transp.retTransp.vICMSRet = ini.Decimal(s, {"Valor", "vICMSRet"});
    transp.retTransp.CFOP = ini.Texto(s, {"CFOP"});
    transp.retTransp.cMunFG = ini.Inteiro(s, {"CidadeCod", "cMunFG"});
    const std::string placa = ini.Texto(s, {"Placa"});
    if (!orvo::rtl::TrimView(placa).empty()) {
      transp.veicTransp.placa = placa;
      transp.veicTransp.UF = ini.Texto(s, {"UFPlaca"});
      transp.veicTransp.RNTC = ini.Texto(s, {"RNTC"});
    }
    transp.vagao = ini.Texto(s, {"vagao"});
    transp.balsa = ini.Texto(s, {"balsa"});

    for (int i = 1; i <= kMaximo; ++i) {
      const std::string r = Secao("Reboque", i);
      if (!ini.Preenchido(r, {"placa"})) break;
      TReboqueCollectionItem& reboque = *transp.Reboque.New();
      reboque.placa = ini.Texto(r, {"placa"});
      reboque.UF = ini.Texto(r, {"UF"});
      reboque.RNTC = ini.Texto(r, {"RNTC"});
    }

    for (int i = 1; i <= kMaximo; ++i) {
      const std::string v = Secao("Volume", i);
      if (!ini.Preenchido(v, {"Quantidade", "qVol"})) break;
      TVolCollectionItem& vol = *transp.Vol.New();
      vol.qVol = ini.InteiroEstrito(v, {"Quantidade", "qVol"});
      vol.esp = ini.Texto(v, {"Especie", "esp"});
      vol.marca = ini.Texto(v, {"Marca"});
      vol.nVol = ini.Texto(v, {"Numeracao", "nVol"});
      vol.pesoL = ini.Decimal(v, {"PesoLiquido", "pesoL"});
      vol.pesoB = ini.Decimal(v, {"PesoBruto", "pesoB"});
      for (int j = 1; j <= kMaximo; ++j) {
        const std::string l = Secao("Lacre", i, j);
        if (!ini.Preenchido(l, {"nLacre"})) break;
        vol.Lacres.New()->nLacre = ini.Texto(l, {"nLacre"});
      }
    }
  }

  // ---- Billing and payments ----------------------------------------------------------------

  // An instalment becomes a duplicate unless the sale is in cash or it falls due on the
  // emission day (its due-date text compared with the emission date as dd/mm/yyyy); the
  // duplicates are numbered 001, 002... whatever the form numbered them.
  void LerCobranca() {
    const std::string emissao = orvo::foundation::DataHoraParaTexto(NFe.Ide.dEmi, "dd/mm/yyyy");
    Currency aceitas;
    int proxima = 1;
    for (int i = 1; i <= kMaximo; ++i) {
      const std::string s = Secao("Duplicata", i);
      if (!ini.Preenchido(s, {"Numero", "nDup"})) break;
      FParcelasLidas = true;
      const std::string vencimento = ini.Texto(s, {"DataVencimento", "dVenc"}, "0");
      const Currency valor = ini.Decimal(s, {"Valor", "vDup"});
      FSomaParcelas += valor;
      if (NFe.Ide.indPag == TqzdIndicadorPagamento::ipVista || vencimento == emissao) continue;
      TDupCollectionItem& dup = *NFe.Cobr.Dup.New();
      dup.nDup = Secao("", proxima++);
      dup.dVenc = ini.Data(s, {"DataVencimento", "dVenc"});
      dup.vDup = valor;
      aceitas += valor;
    }

    const std::string_view f = "Fatura";
    TFat& fat = NFe.Cobr.Fat;
    fat.nFat = ini.Texto(f, {"Numero", "nFat"});
    fat.vDesc = ini.Decimal(f, {"ValorDesconto", "vDesc"});
    fat.vLiq = aceitas;
    fat.vOrig = aceitas + fat.vDesc;
    if (fat.vOrig > Currency()) fat.nFat = "001";
  }

  void LerPagamentos() {
    bool pagamentosLidos = false;
    for (int i = 1; i <= kMaximo; ++i) {
      const std::string s = Secao("pag", i);
      if (!ini.Preenchido(s, {"tpag"})) break;
      pagamentosLidos = true;
      NFe.pag.vTroco += Currency(ini.Decimal(s, {"vTroco"}));
      TpagCollectionItem& pag = *NFe.pag.New();
      pag.tPag = ini.Codigo(TextToTPag, s, {"tpag"}, "");
      pag.vPag = ini.Decimal(s, {"vPag"});
      pag.tpIntegra =
          ini.Codigo(dfe::CodigoParaTpIntegra, s, {"tpIntegra"}, MeioComIntegracao(TPagToText(pag.tPag)) ? "2" : "");
      pag.CNPJ = ini.Texto(s, {"CNPJ"});
      pag.tBand = ini.Codigo(TextToTBand, s, {"tBand"}, "99");
      pag.cAut = ini.Texto(s, {"cAut"});
    }

    // An NFC-e takes its payments from the form alone. An NF-e without payment sections gets
    // one derived from its instalments, or "no payment" when it has none either; one with
    // payment sections keeps exactly those.
    if (NFe.Ide.modelo == 65 || pagamentosLidos) return;
    TpagCollectionItem& pag = *NFe.pag.New();
    pag.tPag = TqzdFormaPagamento::fpSemPagamento;
    if (!FParcelasLidas || NFe.Ide.finNFe != TqzdFinalidadeNFe::fnNormal || FSomaParcelas == Currency()) return;
    pag.tPag = NFe.Ide.indPag == TqzdIndicadorPagamento::ipVista ? TqzdFormaPagamento::fpDinheiro
                                                                 : TqzdFormaPagamento::fpCreditoLoja;
    pag.vPag = NFe.Total.ICMSTot.vNF;
  }

  // ---- Intermediary, additional information, export, purchase, sugar cane ----------------

  void LerInformacoesFinais() {
    if (ini.PresenteSemFim("Intermediador", {"CNPJ"})) {
      NFe.infIntermed.CNPJ = ini.Texto("Intermediador", {"CNPJ"});
      NFe.infIntermed.idCadIntTran = ini.Texto("Intermediador", {"Nome"});
    }

    NFe.InfAdic.infAdFisco = ini.Texto("DadosAdicionais", {"Fisco", "infAdFisco"});
    NFe.InfAdic.infCpl = ini.Texto("DadosAdicionais", {"Complemento", "infCpl"});
    LerObservacoes("InfAdic", NFe.InfAdic.obsCont);
    LerObservacoes("ObsFisco", NFe.InfAdic.obsFisco);
    for (int i = 1; i <= kMaximo; ++i) {
      const std::string s = Secao("procRef", i);
      if (!ini.Preenchido(s, {"nProc"})) break;
      TprocRefCollectionItem& proc = *NFe.InfAdic.procRef.New();
      proc.nProc = ini.Texto(s, {"nProc"});
      proc.indProc = ini.Codigo(TextToIndProc, s, {"indProc"}, "0");
    }

    if (ini.PresenteSemFim("Exporta", {"UFembarq", "UFSaidaPais"})) {
      const std::string_view s = "Exporta";
      NFe.exporta.UFembarq = ini.Texto(s, {"UFembarq"});
      NFe.exporta.xLocEmbarq = ini.Texto(s, {"xLocEmbarq"});
      NFe.exporta.UFSaidaPais = ini.Texto(s, {"UFSaidaPais"});
      NFe.exporta.xLocExporta = ini.Texto(s, {"xLocExporta"});
      NFe.exporta.xLocDespacho = ini.Texto(s, {"xLocDespacho"});
    }

    const std::string_view c = "Compra";
    const std::string xNEmp = ini.Texto(c, {"xNEmp"});
    const std::string xPed = ini.Texto(c, {"xPed"});
    const std::string xCont = ini.Texto(c, {"xCont"});
    if (!xNEmp.empty() || !xPed.empty() || !xCont.empty()) {
      NFe.compra.xNEmp = xNEmp;
      NFe.compra.xPed = xPed;
      NFe.compra.xCont = xCont;
    }

    const std::string_view s = "cana";
    Tcana& cana = NFe.cana;
    cana.safra = ini.Texto(s, {"safra"});
    cana.ref = ini.Texto(s, {"ref"});
    cana.qTotMes = ini.Decimal(s, {"qTotMes"});
    cana.qTotAnt = ini.Decimal(s, {"qTotAnt"});
    cana.qTotGer = ini.Decimal(s, {"qTotGer"});
    cana.vFor = ini.Decimal(s, {"vFor"});
    cana.vTotDed = ini.Decimal(s, {"vTotDed"});
    cana.vLiqFor = ini.Decimal(s, {"vLiqFor"});
    for (int i = 1; i <= kMaximo; ++i) {
      const std::string d = Secao("forDia", i);
      if (!ini.Preenchido(d, {"dia"})) break;
      TForDiaCollectionItem& dia = *cana.fordia.New();
      dia.dia = ini.InteiroEstrito(d, {"dia"});
      dia.qtde = ini.Decimal(d, {"qtde"});
    }
    for (int i = 1; i <= kMaximo; ++i) {
      const std::string d = Secao("deduc", i);
      if (!ini.Preenchido(d, {"xDed"})) break;
      TDeducCollectionItem& deduc = *cana.deduc.New();
      deduc.xDed = ini.Texto(d, {"xDed"});
      deduc.vDed = ini.Decimal(d, {"vDed"});
    }
  }

  template <class TLista>
  void LerObservacoes(std::string_view prefixo, TLista& lista) {
    for (int i = 1; i <= kMaximo; ++i) {
      const std::string s = Secao(prefixo, i);
      if (!ini.Preenchido(s, {"Campo", "xCampo"})) break;
      auto& obs = *lista.New();
      obs.xCampo = ini.Texto(s, {"Campo", "xCampo"});
      obs.xTexto = ini.Texto(s, {"Texto", "xTexto"});
    }
  }

  const TValores& ini;
  TNFe& NFe;
  TOrvoNFe& Componente;
  const TControlesConfiguracao& Controles;
  leitura_ini::TSomasItens Somas;
  bool FParcelasLidas = false;
  Currency FSomaParcelas;
};

}  // namespace

void LerIniNFe(std::string_view parametro, TOrvoNFe& componente, const TControlesConfiguracao& controles) {
  // Cleared first: a form refused as it loads leaves no note of an earlier command either.
  TNotasFiscais& notas = componente.NotasFiscais();
  notas.Clear();
  orvo::rtl::TMemIniFile ini;
  CarregarFormulario(parametro, ini);
  TNFe& nfe = notas.Add()->NFe();
  const TValores valores(ini);
  try {
    TLeitura(valores, nfe, componente, controles).Ler();
  } catch (...) {
    // A form refused half way leaves no half-read note for the next command to find.
    notas.Clear();
    throw;
  }
}

}  // namespace orvo::monitor
