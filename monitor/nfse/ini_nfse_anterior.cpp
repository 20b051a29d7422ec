// monitor/nfse/ini_nfse_anterior.cpp — the RPS and consult forms read into the older NFS-e
// component.
#include "monitor/nfse/ini_nfse_anterior.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "dfe/qzd_conversao.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "monitor/nfse/formulario_ini_nfse.h"
#include "nfse_legacy/componente/pnfs_componente.h"
#include "nfse_legacy/model/pnfs_nfse.h"
#include "nfse_legacy/notas/pnfs_notas_fiscais.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

namespace {

namespace pnfs = orvo::nfse_legacy;

// The ISS rate the RPS takes when the form gives none.
constexpr double kAliquotaPadraoRpsAnterior = 4;
// The largest amount an RPS carries: the layouts' money has at most 15 digits, 2 of them decimals.
constexpr double kMaiorValorRpsAnterior = 9999999999999.99;

// The form as the older reader takes it: a key that is absent, or present with nothing after the
// "=", keeps its default; a number, amount or code that is present must read, or the RPS is refused
// naming the section, the key and the value — a value the city would otherwise issue as 0, 4 or the
// RPS number 0.
class FormularioRpsAnterior {
 public:
  explicit FormularioRpsAnterior(const FormularioIniNFSe& f) : FForm(f) {}

  std::string Texto(const char* secao, const char* chave) const { return FForm.Texto(secao, chave); }

  // A whole number of digits alone (no sign, no hexadecimal), within 32 bits.
  int32_t Inteiro(const char* secao, const char* chave, int32_t padrao) const {
    const std::string valor = Valor(secao, chave);
    if (valor.empty()) return padrao;
    int64_t numero = 0;
    for (const char c : valor) {
      if (c < '0' || c > '9') Recusar(secao, chave, valor, "não é um número inteiro");
      numero = numero * 10 + (c - '0');
      if (numero > INT32_MAX) Recusar(secao, chave, valor, "é maior que o maior número aceito");
    }
    return static_cast<int32_t>(numero);
  }

  // An amount or rate ("," or "." as the decimal separator, the earlier ones thousands marks),
  // never negative and within the layouts' 15 digits.
  double Decimal(const char* secao, const char* chave, double padrao = 0) const {
    const std::string valor = Valor(secao, chave);
    if (valor.empty()) return padrao;
    // Digits with "," or "." between them, nothing else: "1e3" or "0x10" is no amount a shop
    // writes, whatever a number parser makes of it.
    const bool so_numerais = std::all_of(valor.begin(), valor.end(), [](char c) {
      return (c >= '0' && c <= '9') || c == ',' || c == '.';
    });
    if (!so_numerais || valor.front() < '0' || valor.front() > '9' || valor.back() < '0' || valor.back() > '9')
      Recusar(secao, chave, valor, valor.front() == '-' ? "não é um valor aceito (negativo)" : "não é um número");
    double numero = 0;
    try {
      numero = orvo::foundation::ConverterTextoEmFloat(valor);
    } catch (const orvo::rtl::EConvertError&) {
      Recusar(secao, chave, valor, "não é um número");
    }
    if (!std::isfinite(numero) || numero < 0) Recusar(secao, chave, valor, "não é um valor aceito (negativo)");
    if (numero > kMaiorValorRpsAnterior) Recusar(secao, chave, valor, "é maior que o maior valor aceito");
    return numero;
  }

  // One of the codes given; `padrao` when the form leaves it out.
  std::string Codigo(const char* secao, const char* chave, std::initializer_list<const char*> codigos,
                     const char* padrao) const {
    const std::string valor = Valor(secao, chave);
    if (valor.empty()) return padrao;
    for (const char* c : codigos)
      if (valor == c) return valor;
    Recusar(secao, chave, valor, "não é um dos códigos aceitos");
  }

  // A text the layout requires, of at most `maximo` characters: its absence refuses the RPS, as
  // the city would, instead of sending it empty.
  std::string TextoExigido(const char* secao, const char* chave, size_t maximo, const char* provedor) const {
    const std::string valor = Valor(secao, chave);
    if (valor.empty())
      throw orvo::rtl::EConvertError("A chave " + std::string(chave) + " da seção [" + secao + "] é exigida pelo provedor " +
                                     provedor + "; o RPS não foi enviado");
    if (static_cast<size_t>(orvo::rtl::Utf8Length(valor)) > maximo)
      Recusar(secao, chave, valor, ("tem mais de " + std::to_string(maximo) + " caracteres").c_str());
    return valor;
  }

  // A municipality's IBGE code: seven digits; empty when absent.
  std::string CodigoMunicipio(const char* secao) const {
    const std::string valor = Valor(secao, "CodMun");
    if (valor.empty()) return valor;
    bool digitos = valor.size() == 7;
    for (const char c : valor) digitos = digitos && c >= '0' && c <= '9';
    if (!digitos) Recusar(secao, "CodMun", valor, "não é um código de município do IBGE (7 dígitos)");
    return valor;
  }

 private:
  std::string Valor(const char* secao, const char* chave) const {
    return orvo::rtl::Trim(FForm.Texto(secao, chave));
  }
  [[noreturn]] static void Recusar(const char* secao, const char* chave, const std::string& valor,
                                   const char* motivo) {
    RecusarValorDoFormulario(secao, chave, valor, motivo);
  }

  const FormularioIniNFSe& FForm;
};

// The issuer and its city-hall login, as both forms give them.
void LerEmitenteAnterior(const FormularioIniNFSe& f, pnfs::TGeralConfNFSe& geral) {
  pnfs::TEmitenteConfNFSe& emitente = geral.Emitente;
  emitente.CNPJ = f.Texto("pre", "Cnpj");
  emitente.InscMun = f.Texto("pre", "IM");
  emitente.RazSocial = f.Texto("pre", "Razao");
  emitente.WebUser = geral.UserWeb = f.Texto("ide", "UsuarioWeb");
  emitente.WebSenha = geral.SenhaWeb = f.Texto("ide", "SenhaWeb");
}

// A code of "ide" from its table (`codigos`); `padrao` when the form leaves it out. Another number
// is no choice the shop made ("[ide] SimplesNacional="7": não é um código da tabela"), never the
// table's last one.
int32_t CodigoDaTabelaAnterior(const FormularioRpsAnterior& f, const char* chave, int32_t padrao,
                               std::initializer_list<int32_t> codigos) {
  return CodigoDaTabelaDoFormulario("ide", chave, f.Inteiro("ide", chave, padrao), f.Texto("ide", chave), codigos);
}

// A flag of "ide": yes when its key is 1, no when 2 (or 0, as callers write a no); `padrao` when
// the form leaves it out.
bool SimAnterior(const FormularioRpsAnterior& f, const char* chave, int32_t padrao) {
  return CodigoDaTabelaAnterior(f, chave, padrao, {0, 1, 2}) == 1;
}

pnfs::TnfseSimNao SimNaoAnterior(const FormularioRpsAnterior& f, const char* chave, int32_t padrao) {
  return SimAnterior(f, chave, padrao) ? pnfs::snSim : pnfs::snNao;
}

// `producao`: the environment the component is configured for, which the form's Producao follows
// when it leaves the key out.
void LerIdentificacaoRpsAnterior(const FormularioRpsAnterior& f, bool producao, pnfs::TNFSe& n) {
  n.IdentificacaoRps.Numero = std::to_string(f.Inteiro("ide", "Numero", 0));
  n.IdentificacaoRps.Serie = f.Texto("ide", "Serie");
  n.IdentificacaoRps.Tipo = pnfs::trRPS;
  const orvo::rtl::TDateTime agora = orvo::rtl::Now();
  n.DataEmissao = agora;
  n.DataEmissaoRps = agora;

  // 0 to 4, the form's table (2 and 4 are an estimate here): another number is no regime the shop
  // chose, never the estimate.
  const int32_t regime = CodigoDaTabelaAnterior(f, "RegimeTributario", 0, {0, 1, 2, 3, 4});
  const bool simples = SimAnterior(f, "SimplesNacional", 1);
  switch (regime) {
    case 0: n.RegimeEspecialTributacao = simples ? pnfs::retMicroempresarioEmpresaPP : pnfs::retNenhum; break;
    case 1: n.RegimeEspecialTributacao = pnfs::retMicroempresaMunicipal; break;
    case 3: n.RegimeEspecialTributacao = pnfs::retNenhum; break;
    default: n.RegimeEspecialTributacao = pnfs::retEstimativa; break;
  }
  n.OptanteSimplesNacional = simples ? pnfs::snSim : pnfs::snNao;
  // A cultural incentive is declared only where the form says so.
  n.IncentivadorCultural = SimNaoAnterior(f, "IncentivadorCultural", 0);
  // The environment the RPS says it is sent in (the layouts that write it tell the city so): the
  // form's, else the one of the settings the command runs under, never production by default.
  n.Producao = SimNaoAnterior(f, "Producao", producao ? 1 : 2);
  // 1 a normal RPS, 2 a cancelled one: nothing else sends an RPS as cancelled.
  n.Status = CodigoDaTabelaAnterior(f, "Status", 1, {1, 2}) == 1 ? pnfs::srNormal : pnfs::srCancelado;
  n.OutrasInformacoes = f.Texto("ide", "OutrasInformacoes");
}

// The address of a party as the form writes it, in Brazil.
void LerEnderecoAnterior(const FormularioRpsAnterior& f, const char* secao, pnfs::TEndereco& e) {
  e.Endereco = f.Texto(secao, "Ender");
  e.Numero = f.Texto(secao, "Numero");
  e.Complemento = f.Texto(secao, "Compl");
  e.Bairro = f.Texto(secao, "Bairro");
  e.CodigoMunicipio = f.CodigoMunicipio(secao);
  e.UF = f.Texto(secao, "UF");
  e.CEP = f.Texto(secao, "CEP");
  // The municipality's name, which layouts naming the city by its name (e-Governe) send.
  e.xMunicipio = f.Texto(secao, "xMun");
  e.xPais = "BRASIL";
}

void LerPartesAnterior(const FormularioRpsAnterior& f, pnfs::TNFSe& n) {
  n.PrestadorServico.NomeFantasia = f.Texto("pre", "Fantasia");
  n.PrestadorServico.RazaoSocial = f.Texto("pre", "Razao");
  n.Prestador.Cnpj = f.Texto("pre", "Cnpj");
  n.Prestador.InscricaoMunicipal = f.Texto("pre", "IM");
  // The provider's identification in both places the layouts' writers read it from.
  n.PrestadorServico.IdentificacaoPrestador.Cnpj = n.Prestador.Cnpj;
  n.PrestadorServico.IdentificacaoPrestador.InscricaoMunicipal = n.Prestador.InscricaoMunicipal;
  LerEnderecoAnterior(f, "pre", n.PrestadorServico.Endereco);
  n.PrestadorServico.Contato.Telefone = f.Texto("pre", "Fone");
  n.PrestadorServico.Contato.Email = f.Texto("pre", "Email");
  n.Prestador.cUF = CodigoUFDoFormulario(n.PrestadorServico.Endereco.UF, n.PrestadorServico.Endereco.CodigoMunicipio);

  n.Tomador.RazaoSocial = f.Texto("tom", "Razao");
  n.Tomador.IdentificacaoTomador.CpfCnpj = f.Texto("tom", "CnpjCpf");
  n.Tomador.IdentificacaoTomador.InscricaoEstadual = f.Texto("tom", "IE");
  n.Tomador.IdentificacaoTomador.InscricaoMunicipal = f.Texto("tom", "IM");
  LerEnderecoAnterior(f, "tom", n.Tomador.Endereco);
  n.Tomador.Contato.Telefone = f.Texto("tom", "Fone");
  n.Tomador.Contato.Email = f.Texto("tom", "Email");
}

// The ISS withholding the form declares: [ser] ValorIssRetido above 0, or [ser] ISSRetido=1 (the
// taker then withholds the ISS of the note, ValorIss, where no amount withheld is given).
// ISSRetido=2 (or 0) says the ISS is not withheld, which an amount withheld contradicts. Without
// either the ISS is not withheld: no layout declares a withholding the form did not give.
void LerRetencaoAnterior(const FormularioRpsAnterior& f, pnfs::TValores& v) {
  const pnfs::Currency valor = f.Decimal("ser", "ValorIssRetido");
  const std::string indicado = orvo::rtl::Trim(f.Texto("ser", "ISSRetido"));
  bool retido = valor > pnfs::Currency(0);
  if (!indicado.empty()) {
    retido = CodigoDaTabelaDoFormulario("ser", "ISSRetido", f.Inteiro("ser", "ISSRetido", 0), indicado, {0, 1, 2}) == 1;
    if (!retido && valor > pnfs::Currency(0))
      RecusarValorDoFormulario("ser", "ISSRetido", indicado,
                               "diz que o ISS não é retido, mas [ser] ValorIssRetido traz o valor retido");
  }
  v.IssRetido = retido ? pnfs::stRetencao : pnfs::stNormal;
  v.ValorIssRetido = !retido ? pnfs::Currency(0) : valor > pnfs::Currency(0) ? valor : v.ValorIss;
}

void LerServicoAnterior(const FormularioRpsAnterior& f, pnfs::TNFSe& n) {
  pnfs::TDadosServico& s = n.Servico;
  const std::string discriminacao = f.Texto("ser", "Discriminacao");
  s.ItemListaServico = orvo::rtl::Trim(f.Texto("ser", "ItemListaServico"));
  s.CodigoTributacaoMunicipio = orvo::rtl::Trim(f.Texto("ser", "CodTribMun"));
  s.Discriminacao = orvo::rtl::Trim(discriminacao);
  // The service's CNAE, where the city's layout asks for one (empty when the form gives none).
  s.CodigoCnae = orvo::rtl::Trim(f.Texto("ser", "CodigoCnae"));
  s.CodigoMunicipio = f.CodigoMunicipio("ser");
  // The ISS rate where the ISS is above 0: the form's, 4 when it gives none (a rate the form gives
  // must read either way).
  const double aliquota_do_formulario = f.Decimal("ser", "Aliquota", kAliquotaPadraoRpsAnterior);
  const auto aliquota = [aliquota_do_formulario](pnfs::Currency iss) {
    return iss > pnfs::Currency(0) ? aliquota_do_formulario : 0.0;
  };

  // The form's one service item, with every field the layouts' writers take an item's code,
  // description and value from (ABRASF's unit and total, EL's service-list and municipal codes,
  // description and value, IPM's list item and taxable value).
  pnfs::TItemServicoCollectionItem& item = *s.ItemServico.New();
  item.Descricao = discriminacao;
  item.Discriminacao = s.Discriminacao;
  item.ItemListaServico = s.ItemListaServico;
  item.CodLCServ = s.ItemListaServico;
  item.CodServ = s.CodigoTributacaoMunicipio;
  item.ValorServicos = f.Decimal("ser", "ValorServicos");
  item.Quantidade = 1;
  item.ValorUnitario = f.Decimal("ser", "BaseCalculo");
  item.ValorTotal = item.ValorUnitario;
  item.BaseCalculo = item.ValorUnitario;
  item.ValorIss = f.Decimal("ser", "ValorIss");
  item.Aliquota = aliquota(item.ValorIss);
  item.Tributavel = pnfs::snSim;
  s.MunicipioIncidencia = s.CodigoMunicipio.empty() ? 0 : std::stoi(s.CodigoMunicipio);

  pnfs::TValores& v = s.Valores;
  v.ValorServicos = f.Decimal("ser", "ValorServicos");
  v.ValorDeducoes = f.Decimal("ser", "ValorDeducoes");
  v.AliquotaPis = f.Decimal("ser", "AliquotaPis");
  v.ValorPis = f.Decimal("ser", "ValorPis");
  v.AliquotaCofins = f.Decimal("ser", "AliquotaCofins");
  v.ValorCofins = f.Decimal("ser", "ValorCofins");
  v.AliquotaInss = f.Decimal("ser", "AliquotaInss");
  v.ValorInss = f.Decimal("ser", "ValorInss");
  v.AliquotaIr = f.Decimal("ser", "AliquotaIr");
  v.ValorIr = f.Decimal("ser", "ValorIr");
  v.AliquotaCsll = f.Decimal("ser", "AliquotaCsll");
  v.ValorCsll = f.Decimal("ser", "ValorCsll");
  s.ResponsavelRetencao = pnfs::ptTomador;
  v.OutrasRetencoes = f.Decimal("ser", "OutrasRetencoes");
  v.DescontoIncondicionado = f.Decimal("ser", "DescontoIncondicionado");
  v.DescontoCondicionado = f.Decimal("ser", "DescontoCondicionado");
  v.BaseCalculo = f.Decimal("ser", "BaseCalculo");
  v.ValorIss = f.Decimal("ser", "ValorIss");
  v.Aliquota = aliquota(v.ValorIss);
  LerRetencaoAnterior(f, v);
  // On the stored four-decimal values, so the net value is exactly what the RPS carries.
  v.ValorLiquidoNfse = v.ValorServicos - v.ValorPis - v.ValorCofins - v.ValorInss - v.ValorIr - v.ValorCsll -
                       v.OutrasRetencoes - v.ValorIssRetido - v.DescontoIncondicionado - v.DescontoCondicionado;
}

// The nature of the operation of the form ([ide] NaturezaOperacao, a code of the nature table as the
// multi-provider form reads it: 1 taxed in the municipality, 2 taxed in another one, 3 exempt, 4
// immune, 5 and 6 suspended by a court or an administrative decision); left out, taxed in the
// municipality (Thema numbers that nature 51: its schema takes no other code).
pnfs::TnfseNaturezaOperacao NaturezaDoFormularioAnterior(const FormularioRpsAnterior& f, pnfs::TnfseProvedor provedor) {
  const std::string texto = orvo::rtl::Trim(f.Texto("ide", "NaturezaOperacao"));
  if (texto.empty()) return provedor == pnfs::proThema ? pnfs::no51 : pnfs::no1;
  bool ok = false;
  const pnfs::TnfseNaturezaOperacao natureza = pnfs::TextoParaNaturezaOperacaoNFSe(ok, texto);
  if (!ok) RecusarValorDoFormulario("ide", "NaturezaOperacao", texto, "não é um código de natureza da operação");
  return natureza;
}

// The layouts that declare the ISS by a code of their own, worked out from the form's nature (and,
// in some, the place of the service), with the natures each code table has: a nature outside it is
// refused before anything is sent, never declared as another one. The layouts not named write the
// nature's code as it stands (the ABRASF ones, EL, SMARAPD) or take it through the exigibility
// (ABRASF 2.0x, Agili, CONAM), which every nature has.
struct NaturezasDoLeiauteAnterior {
  std::initializer_list<pnfs::TnfseProvedor> provedores;
  std::initializer_list<pnfs::TnfseNaturezaOperacao> naturezas;
  // Whether the layout tells the municipality the tax is due to only by the place of the service:
  // a nature 1 or 2 the form gives must then agree with the place.
  bool pelo_local;
};
constexpr NaturezasDoLeiauteAnterior kNaturezasDosLeiautesAnteriores[] = {
    // DSF's Tributacao: T/H taxed, E not incident in the municipality, C exempt, F immune, K in
    // court; no code for an administrative suspension.
    {{pnfs::proIssDSF, pnfs::proCTA, pnfs::proSiat}, {pnfs::no1, pnfs::no2, pnfs::no3, pnfs::no4, pnfs::no5}, false},
    // Equiplano's tpTributacao 1 to 4 and São Paulo's TributacaoRPS take every ABRASF nature.
    {{pnfs::proEquiplano, pnfs::proSP, pnfs::proNotaBlu},
     {pnfs::no1, pnfs::no2, pnfs::no3, pnfs::no4, pnfs::no5, pnfs::no6}, false},
    // IPM's tributa_municipio_prestador says where the tax is due; its situation codes published
    // here are those of a taxed service (0 normal, 1 withheld).
    {{pnfs::proIPM}, {pnfs::no1, pnfs::no2}, false},
    // Layouts that tell only the place of the service (or nothing) of where the tax is due.
    {{pnfs::proWebFisco, pnfs::proLencois}, {pnfs::no1, pnfs::no2}, true},
    {{pnfs::proGiap, pnfs::proGeisWeb, pnfs::proEgoverneISS, pnfs::proGoverna, pnfs::proInfisc, pnfs::proInfiscv11,
      pnfs::proAssessorPublico},
     {pnfs::no1},
     false},
};

// The tax declaration of the RPS from the form's nature, withholding and place of the service: the
// exigibility (ABRASF 2.0x, Agili, CONAM), DSF's taxation and operation letters and São Paulo's
// taxation letter, each layout's writer taking the one it has.
void LerDeclaracaoDoIssAnterior(const FormularioRpsAnterior& f, pnfs::TnfseProvedor provedor, pnfs::TNFSe& n) {
  const std::string texto = orvo::rtl::Trim(f.Texto("ide", "NaturezaOperacao"));
  const pnfs::TnfseNaturezaOperacao natureza = NaturezaDoFormularioAnterior(f, provedor);
  n.NaturezaOperacao = natureza;
  const std::string& local = n.Servico.CodigoMunicipio;
  const std::string& municipio = n.PrestadorServico.Endereco.CodigoMunicipio;
  // The service rendered in another municipality than the provider's.
  const bool fora = !local.empty() && !municipio.empty() && local != municipio;
  for (const NaturezasDoLeiauteAnterior& l : kNaturezasDosLeiautesAnteriores) {
    if (std::find(l.provedores.begin(), l.provedores.end(), provedor) == l.provedores.end()) continue;
    if (std::find(l.naturezas.begin(), l.naturezas.end(), natureza) == l.naturezas.end())
      RecusarValorDoFormulario("ide", "NaturezaOperacao", texto,
                               "o leiaute do provedor não tem código para essa natureza da operação");
    if (l.pelo_local && !texto.empty() && (natureza == pnfs::no2) != fora)
      RecusarValorDoFormulario("ide", "NaturezaOperacao", texto,
                               natureza == pnfs::no2
                                   ? "o leiaute do provedor diz o município do imposto pelo local do serviço, e "
                                     "[ser] CodMun é o do prestador"
                                   : "o leiaute do provedor diz o município do imposto pelo local do serviço, e "
                                     "[ser] CodMun é outro que o do prestador");
  }
  pnfs::TDadosServico& s = n.Servico;
  switch (natureza) {
    case pnfs::no3: s.ExigibilidadeISS = pnfs::exiIsencao; break;
    case pnfs::no4: s.ExigibilidadeISS = pnfs::exiImunidade; break;
    case pnfs::no5: s.ExigibilidadeISS = pnfs::exiSuspensaDecisaoJudicial; break;
    case pnfs::no6: s.ExigibilidadeISS = pnfs::exiSuspensaProcessoAdministrativo; break;
    default: s.ExigibilidadeISS = pnfs::exiExigivel; break;
  }
  switch (natureza) {
    case pnfs::no2: s.Tributacao = pnfs::ttNaoIncidencianoMunic; break;
    case pnfs::no3: s.Tributacao = pnfs::ttIsentaISS; break;
    case pnfs::no4: s.Tributacao = pnfs::ttImune; break;
    case pnfs::no5: case pnfs::no6: s.Tributacao = pnfs::ttExigibilidadeSusp; break;
    default: s.Tributacao = n.OptanteSimplesNacional == pnfs::snSim ? pnfs::ttTributavelSN : pnfs::ttTributavel; break;
  }
  s.Operacao = natureza == pnfs::no3 || natureza == pnfs::no4 ? pnfs::toImuneIsenta : pnfs::toSemDeducao;
  switch (natureza) {
    case pnfs::no2: n.TipoTributacaoRPS = pnfs::ttTribforaMun; break;
    case pnfs::no3: n.TipoTributacaoRPS = fora ? pnfs::ttTribforaMunIsento : pnfs::ttTribnoMunIsento; break;
    case pnfs::no4: n.TipoTributacaoRPS = fora ? pnfs::ttTribforaMunImune : pnfs::ttTribnoMunImune; break;
    case pnfs::no5: case pnfs::no6:
      n.TipoTributacaoRPS = fora ? pnfs::ttTribforaMunSuspensa : pnfs::ttTribnoMunSuspensa;
      break;
    default: n.TipoTributacaoRPS = pnfs::ttTribnoMun; break;
  }
}

// The one text of an e-Governe note: the service's description, then the other information after
// " - "; either alone when the other is empty or says the same.
std::string TextoDaNotaEGoverne(const std::string& discriminacao, const std::string& outras) {
  const std::string d = orvo::rtl::Trim(discriminacao), o = orvo::rtl::Trim(outras);
  if (d.empty() || d == o) return outras;
  if (o.empty()) return d;
  return d + " - " + outras;
}

// Infisc's note is the NFS-e itself, numbered by the issuer: its number and series are the RPS's,
// and its access key (the provider's state, CNPJ, model, series, number and a code of the issuer's)
// is composed from them, the code being the number, so the city's replies name the note sent. A
// state the form does not give leaves the key empty, which the city refuses.
void LerNotaInfiscAnterior(pnfs::TNFSe& n) {
  n.Numero = n.IdentificacaoRps.Numero;
  n.SeriePrestacao = orvo::rtl::Trim(n.IdentificacaoRps.Serie);
  const int uf = orvo::dfe::CodigoUFPorSigla(orvo::rtl::Utf8UpperCase(orvo::rtl::Trim(n.PrestadorServico.Endereco.UF)));
  if (uf <= 0) return;
  const std::string numero = orvo::foundation::PreencherComZeros(n.Numero, 9);
  n.ChaveNFSe = orvo::foundation::PreencherComZeros(std::to_string(uf), 2) +
                orvo::foundation::PreencherComZeros(orvo::foundation::FiltrarDigitos(n.Prestador.Cnpj), 14) +
                n.ModeloNFSe + orvo::foundation::PreencherComZeros(orvo::rtl::Utf8UpperCase(n.SeriePrestacao), 3) +
                numero + numero;
}

}  // namespace

void LerIniNFSe(orvo::nfse_legacy::TOrvoNFSe& nfse, const std::string& Texto, const std::string& NumeroLote) {
  const FormularioIniNFSe formulario(Texto);
  const FormularioRpsAnterior rps(formulario);
  pnfs::TNotasFiscais& notas = nfse.NotasFiscais();
  notas.Clear();
  // A form cut in the middle of a key is refused before anything of it is taken; one holding no
  // RPS at all, with that cause.
  formulario.RecusarLinhaSemChave();
  formulario.RecusarFormularioSemRps();
  notas.NumeroLote = NumeroLote;
  notas.Transacao = true;
  try {
    pnfs::TNFSe& n = notas.Add().NFSe();
    LerIdentificacaoRpsAnterior(
        rps, nfse.Configuracoes().WebServices().Ambiente == orvo::dfe::TOrvoTipoAmbiente::taProducao, n);
    LerEmitenteAnterior(formulario, nfse.Configuracoes().Geral());
    LerPartesAnterior(rps, n);
    // The form has no access key: the provider's is the settings' ([NFSe] WSChaveAcesso), which the
    // layouts that send one with the RPS (Agili) take from the note.
    n.Prestador.ChaveAcesso = nfse.Configuracoes().Geral().Emitente.WebChaveAcesso;
    // Nor the city hall's CNPJ, which WebFisco's RPS names: the settings' ([NFSe] CNPJPrefeitura).
    n.Prestador.CNPJ_Prefeitura = nfse.Configuracoes().Geral().CNPJPrefeitura;
    // SigISS's login travels in its RPS: the issuer's number at the city (ccm) and its password, the
    // form's city-hall login ([ide] UsuarioWeb, a number, and SenhaWeb); its municipality, which tells
    // a taker of the same city, is the provider's address's; the note's tax situation is SigISS's
    // code, the multi-provider form's [ide] SituacaoTrib (taxed at the provider's when left out).
    if (nfse.Configuracoes().Geral().Provedor() == pnfs::proSigIss) {
      n.Prestador.Usuario = rps.Inteiro("ide", "UsuarioWeb", 0);
      n.Prestador.Senha = nfse.Configuracoes().Geral().SenhaWeb;
      n.Prestador.Endereco.CodigoMunicipio = n.PrestadorServico.Endereco.CodigoMunicipio;
      n.Situacao = rps.Codigo("ide", "SituacaoTrib", {"tp", "tt", "is", "im", "nt"}, "tp");
    }
    // Governa's RPS carries the check code its issuer gives it, which the layout requires and the
    // city's RPS query asks for with the number: the form's [ide] CodigoVerificacao.
    // Its collection type (TipRec, one character), which the layout requires too and Governa
    // publishes no list of: the form's [ide] TipoRecolhimento, as the issuer's city hall gives it.
    if (nfse.Configuracoes().Geral().Provedor() == pnfs::proGoverna) {
      n.CodigoVerificacao = rps.TextoExigido("ide", "CodigoVerificacao", 10, "Governa");
      n.TipoRecolhimento = rps.TextoExigido("ide", "TipoRecolhimento", 1, "Governa");
    }
    LerServicoAnterior(rps, n);
    // e-Governe's note has one free text, which is all it says of the service: the form's
    // description goes in it, before the other information when the form gives both.
    if (nfse.Configuracoes().Geral().Provedor() == pnfs::proEgoverneISS)
      n.OutrasInformacoes = TextoDaNotaEGoverne(n.Servico.Discriminacao, n.OutrasInformacoes);
    // IPM writes the municipal taxation field as its "tributa no município" flag, which it works
    // out from the municipalities when empty: the form's taxation code is no such flag.
    if (nfse.Configuracoes().Geral().Provedor() == pnfs::proIPM) n.Servico.CodigoTributacaoMunicipio.clear();
    LerDeclaracaoDoIssAnterior(rps, nfse.Configuracoes().Geral().Provedor(), n);
    if (const pnfs::TnfseProvedor p = nfse.Configuracoes().Geral().Provedor(); p == pnfs::proInfisc || p == pnfs::proInfiscv11)
      LerNotaInfiscAnterior(n);
    // Lencois's RPS is its PAS, numbered by the issuer in the note's number ("PASNF"): the form's
    // [ide] Numero, as the multi-provider form fills it; its one text of the service ("Descricao")
    // is the form's [ser] Discriminacao.
    if (nfse.Configuracoes().Geral().Provedor() == pnfs::proLencois) {
      n.Numero = n.IdentificacaoRps.Numero;
      n.Servico.Descricao = n.Servico.Discriminacao;
    }
  } catch (...) {
    // A refused form leaves no RPS behind for a later send.
    notas.Clear();
    throw;
  }
}

void LerIniConsultaNFSe(orvo::nfse_legacy::TOrvoNFSe& nfse, const std::string& Texto) {
  const FormularioIniNFSe formulario(Texto);
  nfse.NotasFiscais().Clear();
  // A form cut in the middle of a key is refused before the issuer it names is taken.
  formulario.RecusarLinhaSemChave();
  LerEmitenteAnterior(formulario, nfse.Configuracoes().Geral());
}

}  // namespace orvo::monitor
