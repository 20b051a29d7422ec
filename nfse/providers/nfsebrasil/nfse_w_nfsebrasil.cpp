// nfse/providers/nfsebrasil/nfse_w_nfsebrasil.cpp — NFSeBrasil's RPS groups and its reading of the
// NFS-e the city returns.
#include "nfse/providers/nfsebrasil/nfse_w_nfsebrasil.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "foundation/util_datetime.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/codes/nfse_conversao.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

namespace {

void AnexarNFSeBrasil(dfe::TOrvoXmlNode& ANo, TNFSeWClass::TNode AFilho) { ANo.AppendChild(std::move(AFilho)); }

// The city's decimal text: its thousands marks (".") out, the comma the decimal point; an empty
// text is 0, one that is no number is none (NaN).
double DecimalNFSeBrasil(const std::string& ATexto) {
  std::string texto = ATexto;
  texto.erase(std::remove(texto.begin(), texto.end(), '.'), texto.end());
  if (rtl::Trim(texto).empty()) return 0;
  return foundation::TextoParaFloatOuPadrao(texto, std::numeric_limits<double>::quiet_NaN());
}

// The number of the characters [AInicio, AInicio + ATamanho) of the text; 0 when they are none.
int PedacoInteiroNFSeBrasil(const std::string& ATexto, size_t AInicio, size_t ATamanho) {
  if (AInicio >= ATexto.size()) return 0;
  int32_t valor = 0;
  return rtl::TryStrToInt(ATexto.substr(AInicio, ATamanho), valor) ? valor : 0;
}

}  // namespace

rtl::TDateTime DataDiaPrimeiroNFSeBrasil(const std::string& ATexto) {
  const std::string texto = rtl::Trim(ATexto);
  return texto.empty() ? 0 : foundation::TextoParaDataHora(texto, "DD/MM/YYYY");
}

// ---- The RPS -----------------------------------------------------------------------------------

void TNFSeW_NFSeBrasil::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv1::AjustarOpcoesGravacao();
  using W = TNFSeW_NFSeBrasil;
  using W1 = TNFSeW_ABRASFv1;
  FormatoAliq = tcDe2;
  NrOcorrInscEstTomador = 0;
  for (int32_t W::* opcao :
       {&W::NrOcorrComplTomador, &W::NrOcorrFoneTomador, &W::NrOcorrEmailTomador, &W::NrOcorrAliquota,
        &W::NrOcorrValorDeducoes, &W::NrOcorrValorPis, &W::NrOcorrValorCofins, &W::NrOcorrValorInss,
        &W::NrOcorrValorIr, &W::NrOcorrValorCsll, &W::NrOcorrValorIss, &W::NrOcorrOutrasRet, &W::NrOcorrDescIncond,
        &W::NrOcorrDescCond}) {
    this->*opcao = 1;
  }
  for (int32_t W::* opcao : {&W::NrOcorrBaseCalc, &W::NrOcorrValLiq, &W::NrOcorrValorISSRetido_1,
                             &W::NrOcorrValorISSRetido_2, &W::NrOcorrOptanteSN, &W::NrOcorrIncentCult}) {
    this->*opcao = -1;
  }
  // "Servico": the municipal taxation code before the CNAE (always written), the free text as
  // "Observacoes" in the place of the complementary information, no items.
  NrOcorrCodigoCnae = 1;
  CamposServico.MoverAntes("CodigoTributacaoMunicipio", "CodigoCnae");
  CamposServico.Substituir("InformacoesComplementares",
                           {.Chave = "Observacoes", .Tag = "Observacoes", .Id = "#33", .Max = 2000,
                            .Valor = [](W1& e) -> rtl::Variant { return e.ComQuebraDoProvedor(e.NFSe->OutrasInformacoes); },
                            .Descricao = "Discriminação do Serviço"});
  CamposServico.Remover("ItensServico");
  // "Tomador": no identification for a taker abroad; the e-mail and the phone after the address,
  // without a contact group.
  CamposTomador.Substituir("IdentificacaoTomador", {.Chave = "IdentificacaoTomador", .Escrever = [](W1& e, dfe::TOrvoXmlNode& no) {
                                                      const TDadosTomador& t = e.NFSe->Tomador;
                                                      if (t.Endereco.UF != "EX" &&
                                                          (!t.IdentificacaoTomador.CpfCnpj.empty() ||
                                                           !t.IdentificacaoTomador.InscricaoMunicipal.empty()))
                                                        no.AppendChild(e.GravarIdentificacaoTomador());
                                                    }});
  CamposTomador.Substituir("Contato", {.Chave = "Email", .Tag = "Email", .Id = "#46", .Max = 80,
                                       .OcorrenciaDaOpcao = &W1::NrOcorrEmailTomador,
                                       .Valor = [](W1& e) -> rtl::Variant { return e.NFSe->Tomador.Contato.Email; },
                                       .Descricao = "Endereço de E-mail"});
  CamposTomador.InserirApos("Email", {.Chave = "Telefone", .Tag = "Telefone", .Id = "#47", .Max = 11,
                                      .OcorrenciaDaOpcao = &W1::NrOcorrFoneTomador,
                                      .Valor = [](W1& e) -> rtl::Variant {
                                        return foundation::FiltrarDigitos(e.NFSe->Tomador.Contato.Telefone);
                                      },
                                      .Descricao = "Telefone"});
  // The address: municipality and UF as given (no length of seven and two), no country code.
  CamposEndereco.Substituir("CodigoMunicipio",
                            {.Chave = "CodigoMunicipio", .Tag = "CodigoMunicipio", .Id = "#43", .Max = 7,
                             .Valor = [](W1& e) -> rtl::Variant { return e.NFSe->Tomador.Endereco.CodigoMunicipio; },
                             .Descricao = "Código IBGE do município"});
  CamposEndereco.Campo("Uf").Min = 1;
  CamposEndereco.Remover("CodigoPais");
}

bool TNFSeW_NFSeBrasil::GerarXml() {
  ListaDeAlertas.Clear();
  Document().Clear();
  TNode raiz = NovoElemento("Rps");
  dfe::TOrvoXmlNode* rps = raiz.get();
  Document().SetRoot(std::move(raiz));
  AnexarNFSeBrasil(*rps, GravarInfRps());
  return true;
}

void TNFSeW_NFSeBrasil::DefinirIdRps() { NFSe->InfID.ID = NFSe->IdentificacaoRps.Numero; }

// ---- The NFS-e ---------------------------------------------------------------------------------

bool TNFSeR_NFSeBrasil::LerXml() {
  if (!Arquivo.empty()) {
    if (foundation::PrologoXml(Arquivo).empty()) Arquivo = foundation::InserirPrologoXml(Arquivo);
    Arquivo = foundation::GarantirXmlUtf8(Arquivo);
  }
  TNode raiz = AbrirXml();
  return FecharXml(tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz));
}

bool TNFSeR_NFSeBrasil::LerXmlNfse(TNode ANode) {
  if (!ANode) return true;
  TNode nivel = Filho(ANode, "CompNfse");
  if (!nivel) nivel = ANode;
  if (TNode nfse = Filho(nivel, "Nfse")) ExtrairInfNfse(nfse);
  ExtrairNfseCancelamento(nivel);
  ExtrairNfseSubstituicao(nivel);
  LerCampoLink();
  return true;
}

void TNFSeR_NFSeBrasil::ExtrairInfNfse(TNode ANode) {
  TNode inf = Filho(ANode, "InfNfse");
  if (!inf) return;
  TNFSe& n = *NFSe;
  IOrvoNFSeXProvider& p = Owner();
  bool ok = false;
  n.Numero = Texto(inf, "Numero");
  n.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
  n.DataEmissao = DataDiaPrimeiroNFSeBrasil(Texto(inf, "DataEmissao"));
  n.NfseSubstituida = Texto(inf, "NfseSubstituida");
  ExtrairIdentificacaoRps(inf);
  n.DataEmissaoRps = DataDiaPrimeiroNFSeBrasil(Texto(inf, "DataEmissaoRps"));
  n.NaturezaOperacao = StrParaNaturezaOperacao(Texto(inf, "NaturezaOperacao"));
  n.RegimeEspecialTributacao = p.StrToRegimeEspecialTributacao(ok, Texto(inf, "RegimeEspecialTributacao"));
  n.OptanteSimplesNacional = p.StrToSimNao(ok, Texto(inf, "OptanteSimplesNacional"));
  n.IncentivadorCultural = p.StrToSimNao(ok, Texto(inf, "IncentivadorCultural"));
  // "yyyymm": the first day of that month; a text that gives no month is refused. None: no date.
  const std::string competencia = Texto(inf, "Competencia");
  n.Competencia = competencia.empty()
                      ? 0
                      : rtl::EncodeDate(static_cast<uint16_t>(PedacoInteiroNFSeBrasil(competencia, 0, 4)),
                                        static_cast<uint16_t>(PedacoInteiroNFSeBrasil(competencia, 4, 2)), 1);
  n.NfseSubstituida = Texto(inf, "NfseSubstituida");
  n.OutrasInformacoes = TextoComQuebras(inf, "OutrasInformacoes");
  ExtrairServico(inf);
  n.ValorCredito = Decimal(inf, "ValorCredito");
  ExtrairPrestadorServico(inf);
  ExtrairTomadorServico(inf);
  ExtrairIntermediarioServico(inf);
  ExtrairOrgaoGerador(inf);
  ExtrairConstrucaoCivil(inf);
}

void TNFSeR_NFSeBrasil::ExtrairIdentificacaoRps(TNode ANode) {
  TIdentificacaoRps& rps = NFSe->IdentificacaoRps;
  rps.Numero = Texto(ANode, "NumeroRps");
  rps.Serie = "1";
  rps.Tipo = TTipoRPS::trRPS;
}

void TNFSeR_NFSeBrasil::ExtrairServico(TNode ANode) {
  TNode s = Filho(ANode, "Servico");
  if (!s) return;
  TDadosServico& servico = NFSe->Servico;
  ExtrairValores(s);
  servico.ItemListaServico = PadronizarItemServico(Texto(s, "ItemListaServico"));
  servico.xItemListaServico = BuscarDescricaoServico(servico.ItemListaServico);
  if (servico.xItemListaServico.empty()) servico.xItemListaServico = Texto(s, "DescricaoItemListaServico");
  servico.CodigoCnae = Texto(s, "CodigoCnae");
  servico.CodigoTributacaoMunicipio = Texto(s, "CodigoTributacaoMunicipio");
  servico.Discriminacao = TextoComQuebras(s, "Discriminacao");
  NFSe->OutrasInformacoes = TextoComQuebras(s, "Observacoes");
  servico.CodigoMunicipio = Texto(s, "CodigoMunicipio");
  const int prestacao = CodigoDoMunicipio(Texto(s, "MunicipioPrestacaoServico"));
  if (prestacao > 0) {
    std::string uf;
    LerMunicipioIbge(prestacao, uf, servico.MunicipioPrestacaoServico);
  }
}

void TNFSeR_NFSeBrasil::ExtrairValores(TNode ANode) {
  TNode valores = Filho(ANode, "Valores");
  if (!valores) return;
  TValores& v = NFSe->Servico.Valores;
  bool ok = false;
  struct CampoNFSeBrasil {
    const char* tag;
    double TValores::* valor;
  };
  static const CampoNFSeBrasil kValores[] = {
      {"ValorServicos", &TValores::ValorServicos},
      {"ValorDeducoes", &TValores::ValorDeducoes},
      {"ValorPIS", &TValores::ValorPis},
      {"ValorCOFINS", &TValores::ValorCofins},
      {"ValorINSS", &TValores::ValorInss},
      {"ValorIR", &TValores::ValorIr},
      {"ValorCSLL", &TValores::ValorCsll},
      {"ValorISS", &TValores::ValorIss},
      {"OutrasRetencoes", &TValores::OutrasRetencoes},
      {"BaseCalculo", &TValores::BaseCalculo},
      {"AliquotaServicos", &TValores::Aliquota},
      {"ValorISSRetido", &TValores::ValorIssRetido},
      {"ValorDescontoCondicionado", &TValores::DescontoCondicionado},
      {"ValorDescontoIncondicionado", &TValores::DescontoIncondicionado},
  };
  // An amount that is no number stops the reading naming it, never a 0 in its place.
  const auto decimal = [this, &valores](const char* ATag) {
    const double valor = DecimalNFSeBrasil(Texto(valores, ATag));
    if (std::isnan(valor)) CampoInvalido(valores, ATag, Filho(valores, ATag));
    return valor;
  };
  for (const CampoNFSeBrasil& c : kValores) v.*c.valor = decimal(c.tag);
  v.IssRetido = Owner().StrToSituacaoTributaria(ok, Texto(valores, "ISSRetido"));
  const double liquido = std::round(decimal("ValorLiquidoNFSe") * 10000.0) / 10000.0;
  if (liquido != 0) v.ValorLiquidoNfse = liquido;
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

void TNFSeR_NFSeBrasil::ExtrairTomadorServico(TNode ANode) {
  TNode tomador = Filho(ANode, "TomadorServico");
  if (!tomador) return;
  ExtrairIdentificacaoTomador(tomador);
  NFSe->Tomador.RazaoSocial = Texto(tomador, "RazaoSocial");
  ExtrairEnderecoTomador(tomador);
  ExtrairContatoTomador(tomador);
}

void TNFSeR_NFSeBrasil::ExtrairIdentificacaoTomador(TNode ANode) {
  TNode id = Filho(ANode, "IdentificacaoTomador");
  if (!id) return;
  TIdentificacao& ident = NFSe->Tomador.IdentificacaoTomador;
  // The number as written, in a "Cpf" or "Cnpj" child or right in "CpfCnpj".
  ident.CpfCnpj = CpfCnpjDoGrupo(id);
  if (ident.CpfCnpj.empty()) ident.CpfCnpj = Texto(id, "CpfCnpj");
  ident.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
  ident.InscricaoEstadual = Texto(id, "InscricaoEstadual");
}

void TNFSeR_NFSeBrasil::ExtrairPrestadorServico(TNode ANode) {
  TNode prestador = Filho(ANode, "PrestadorServico");
  if (!prestador) return;
  TDadosPrestador& p = NFSe->Prestador;
  if (TNode id = Filho(prestador, "IdentificacaoPrestador")) {
    p.IdentificacaoPrestador.CpfCnpj = Texto(id, "CNPJ");
    p.IdentificacaoPrestador.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
  }
  p.RazaoSocial = Texto(prestador, "RazaoSocial");
  p.NomeFantasia = Texto(prestador, "NomeFantasia");
  ExtrairEnderecoPrestador(prestador);
  ExtrairContatoPrestador(prestador);
}

}  // namespace orvo::nfse
