// nfse/abrasf/nfse_w_abrasf_v1.cpp — the ABRASF 1.00 RPS: identification and codes, service and
// values, provider, taker, intermediary and construction work.
#include "nfse/abrasf/nfse_w_abrasf_v1.h"

#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

namespace {

constexpr std::string_view kMunicipioNoExterior = "9999999";

void Anexar(dfe::TOrvoXmlNode& ANo, TNFSeWClass::TNode AFilho) { ANo.AppendChild(std::move(AFilho)); }

void AnexarLista(dfe::TOrvoXmlNode& ANo, std::vector<TNFSeWClass::TNode> AElementos) {
  for (TNFSeWClass::TNode& elemento : AElementos) Anexar(ANo, std::move(elemento));
}

int16_t Ocorr(int32_t AValor) { return static_cast<int16_t>(AValor); }

}  // namespace

// ---- Set-up and document -------------------------------------------------------------------

void TNFSeW_ABRASFv1::AjustarOpcoesGravacao() {
  TNFSeWClass::AjustarOpcoesGravacao();
  using W = TNFSeW_ABRASFv1;
  for (int32_t W::* opcao :
       {&W::NrOcorrComplTomador, &W::NrOcorrFoneTomador, &W::NrOcorrEmailTomador, &W::NrOcorrOutrasRet,
        &W::NrOcorrAliquota, &W::NrOcorrValorPis, &W::NrOcorrValorCofins, &W::NrOcorrValorInss, &W::NrOcorrValorIr,
        &W::NrOcorrValorCsll, &W::NrOcorrValorIss, &W::NrOcorrBaseCalc, &W::NrOcorrDescIncond, &W::NrOcorrDescCond,
        &W::NrOcorrValLiq, &W::NrOcorrCodigoCnae, &W::NrOcorrCodTribMun, &W::NrOcorrInscMunTomador,
        &W::NrOcorrCodigoPaisTomador, &W::NrOcorrValorDeducoes, &W::NrOcorrValorISSRetido_1,
        &W::NrOcorrRegimeEspecialTributacao}) {
    this->*opcao = 0;
  }
  for (int32_t W::* opcao :
       {&W::NrOcorrOptanteSN, &W::NrOcorrIncentCult, &W::NrOcorrStatus, &W::NrOcorrNaturezaOperacao}) {
    this->*opcao = 1;
  }
  for (int32_t W::* opcao : {&W::NrOcorrValorISSRetido_2, &W::NrOcorrValorTotalRecebido, &W::NrOcorrInscEstTomador,
                             &W::NrOcorrOutrasInformacoes, &W::NrOcorrInformacoesComplemetares}) {
    this->*opcao = -1;
  }
  GerarTagTomadorMesmoVazia = false;
  GerarAtividadeEventoAposConstrucaoCivil = false;
  CamposServico = ListaServico();
  CamposValores = ListaValores();
}

// ---- The layout's field lists ------------------------------------------------------------------

namespace {

using W1 = TNFSeW_ABRASFv1;
using TCampoV1 = W1::TCampo;

template <double TValores::* AValor>
rtl::Variant ValorV1(W1& AEscritor) {
  return AEscritor.NFSe->Servico.Valores.*AValor;
}

// An amount of "Valores" (tcDe2, 1-15) with the option's occurrence, or always when none is named.
TCampoV1 DinheiroV1(std::string_view AChave, std::string_view ATag, std::string_view AId, int32_t W1::* AOcorrencia,
                    rtl::Variant (*AValor)(W1&), std::string_view ADescricao) {
  return {.Chave = AChave, .Tag = ATag, .Id = AId, .Tipo = tcDe2, .Min = 1, .Max = 15, .Ocorrencia = 1,
          .OcorrenciaDaOpcao = AOcorrencia, .Valor = AValor, .Descricao = ADescricao};
}

}  // namespace

const TNFSeW_ABRASFv1::TCampos& TNFSeW_ABRASFv1::ListaServico() {
  static const TCampos lista{
      "Servico",
      {
          {.Chave = "Valores", .Escrever = [](W1& e, dfe::TOrvoXmlNode& no) { no.AppendChild(e.GravarValores()); }},
          {.Chave = "ItemListaServico", .Tag = "ItemListaServico", .Id = "#29", .Max = 5,
           .OcorrenciaDaOpcao = &W1::NrOcorrItemListaServico,
           .Valor = [](W1& e) -> rtl::Variant {
             return AplicarFormatoItemServico(e.NFSe->Servico.ItemListaServico, e.FormatoItemListaServico);
           },
           .Descricao = "Código do Item da Lista Prestação de Serviços"},
          {.Chave = "CodigoCnae", .Tag = "CodigoCnae", .Id = "#30", .Max = 7, .OcorrenciaDaOpcao = &W1::NrOcorrCodigoCnae,
           .Valor = [](W1& e) -> rtl::Variant { return foundation::FiltrarDigitos(e.NFSe->Servico.CodigoCnae); },
           .Descricao = "Classificação Nacional de Atividades Econômicas"},
          {.Chave = "CodigoTributacaoMunicipio", .Tag = "CodigoTributacaoMunicipio", .Id = "#31", .Max = 20,
           .OcorrenciaDaOpcao = &W1::NrOcorrCodTribMun,
           .Valor = [](W1& e) -> rtl::Variant { return e.NFSe->Servico.CodigoTributacaoMunicipio; },
           .Descricao = "Codigo de tributação pelo ISSQN do municipio"},
          {.Chave = "Discriminacao", .Tag = "Discriminacao", .Id = "#32", .Max = 2000, .Ocorrencia = 1,
           .Valor = [](W1& e) -> rtl::Variant { return e.ComQuebraDoProvedor(e.NFSe->Servico.Discriminacao); },
           .Descricao = "Discriminação do Serviço"},
          {.Chave = "InformacoesComplementares", .Tag = "InformacoesComplementares", .Id = "#", .Max = 255,
           .OcorrenciaDaOpcao = &W1::NrOcorrInformacoesComplemetares,
           .Valor = [](W1& e) -> rtl::Variant { return e.ComQuebraDoProvedor(e.NFSe->InformacoesComplementares); }},
          {.Chave = "CodigoMunicipio",
           .Escrever = [](W1& e, dfe::TOrvoXmlNode& no) { no.AppendChild(e.GravarCodigoMunicipioServico()); }},
          {.Chave = "ItensServico",
           .Escrever = [](W1& e, dfe::TOrvoXmlNode& no) { AnexarLista(no, e.GravarItensServico()); }},
      }};
  return lista;
}

const TNFSeW_ABRASFv1::TCampos& TNFSeW_ABRASFv1::ListaValores() {
  static const TCampos lista{
      "Valores",
      {
          DinheiroV1("ValorServicos", "ValorServicos", "#13", nullptr, &ValorV1<&TValores::ValorServicos>,
                     "Valor do Serviço"),
          DinheiroV1("ValorDeducoes", "ValorDeducoes", "#14", &W1::NrOcorrValorDeducoes,
                     &ValorV1<&TValores::ValorDeducoes>, "Valor das deduções para ISSQN"),
          DinheiroV1("ValorTotalRecebido", "ValorTotalRecebido", "#14", &W1::NrOcorrValorTotalRecebido,
                     &ValorV1<&TValores::ValorTotalRecebido>, "Valor Total Recebido"),
          DinheiroV1("ValorPis", "ValorPis", "#15", &W1::NrOcorrValorPis, &ValorV1<&TValores::ValorPis>, "Valor do PIS"),
          DinheiroV1("ValorCofins", "ValorCofins", "#16", &W1::NrOcorrValorCofins, &ValorV1<&TValores::ValorCofins>,
                     "Valor do COFINS"),
          DinheiroV1("ValorInss", "ValorInss", "#17", &W1::NrOcorrValorInss, &ValorV1<&TValores::ValorInss>,
                     "Valor do INSS"),
          DinheiroV1("ValorIr", "ValorIr", "#18", &W1::NrOcorrValorIr, &ValorV1<&TValores::ValorIr>, "Valor do IR"),
          DinheiroV1("ValorCsll", "ValorCsll", "#19", &W1::NrOcorrValorCsll, &ValorV1<&TValores::ValorCsll>,
                     "Valor do CSLL"),
          {.Chave = "IssRetido", .Tag = "IssRetido", .Id = "#20", .Max = 1, .Ocorrencia = 1,
           .Valor = [](W1& e) -> rtl::Variant {
             return e.Owner().SituacaoTributariaToStr(e.NFSe->Servico.Valores.IssRetido);
           },
           .Descricao = "Indicador de ISS Retido"},
          DinheiroV1("ValorIss", "ValorIss", "#21", &W1::NrOcorrValorIss, &ValorV1<&TValores::ValorIss>,
                     "Valor do Imposto sobre Serviço"),
          DinheiroV1("ValorIssRetido", "ValorIssRetido", "#22", &W1::NrOcorrValorISSRetido_1,
                     &ValorV1<&TValores::ValorIssRetido>, "Valor do ISS Retido"),
          DinheiroV1("OutrasRetencoes", "OutrasRetencoes", "#23", &W1::NrOcorrOutrasRet,
                     &ValorV1<&TValores::OutrasRetencoes>, "Valor de Outras Retenções"),
          DinheiroV1("BaseCalculo", "BaseCalculo", "#24", &W1::NrOcorrBaseCalc, &ValorV1<&TValores::BaseCalculo>,
                     "Valor da Base de Cálculo do ISSQN"),
          // The ISS rate as the city takes it (divided by 100 when DivAliq100 asks).
          {.Chave = "Aliquota", .Tag = "Aliquota", .Id = "#25", .Max = 5, .OcorrenciaDaOpcao = &W1::NrOcorrAliquota,
           .Valor = [](W1& e) -> rtl::Variant { return AjustarAliquota(e.DivAliq100, e.NFSe->Servico.Valores.Aliquota); },
           .Descricao = "Alíquota", .TipoDaOpcao = &W1::FormatoAliq},
          DinheiroV1("ValorLiquidoNfse", "ValorLiquidoNfse", "#26", &W1::NrOcorrValLiq,
                     &ValorV1<&TValores::ValorLiquidoNfse>, "Valor Liquido da NFS-e"),
          DinheiroV1("ValorIssRetido_2", "ValorIssRetido", "#22", &W1::NrOcorrValorISSRetido_2,
                     &ValorV1<&TValores::ValorIssRetido>, "Valor do ISS Retido"),
          DinheiroV1("DescontoIncondicionado", "DescontoIncondicionado", "#27", &W1::NrOcorrDescIncond,
                     &ValorV1<&TValores::DescontoIncondicionado>, "Valor Desconto Incondicionado"),
          DinheiroV1("DescontoCondicionado", "DescontoCondicionado", "#28", &W1::NrOcorrDescCond,
                     &ValorV1<&TValores::DescontoCondicionado>, "Valor Desconto Condicionado"),
      }};
  return lista;
}

bool TNFSeW_ABRASFv1::GerarXml() {
  ListaDeAlertas.Clear();
  Document().Clear();
  TNode raiz = NovoElemento("Rps");
  // An empty namespace is not declared at all: the RPS then has none.
  const std::string& ns = Owner().ConfigMsgDados().XmlRps.xmlns;
  if (!ns.empty()) raiz->SetNamespace(ns, PrefixoPadrao);
  dfe::TOrvoXmlNode* rps = raiz.get();
  Document().SetRoot(std::move(raiz));

  if (FormatoDiscriminacao != TFormatoDiscriminacao::fdNenhum) MontarDiscriminacao();
  Anexar(*rps, GravarInfRps());
  return true;
}

std::string TNFSeW_ABRASFv1::ComQuebraDoProvedor(const std::string& ATexto) {
  const std::string& quebra = Owner().ConfigGeral().QuebradeLinha;
  // A real line break, too, becomes the provider's text: left to the field writer it would become
  // the configured one, which the reader does not turn back.
  return foundation::TrocarQuebrasDeLinha(foundation::SubstituirTextoRapido(ATexto, Opcoes().QuebraLinha, quebra),
                                          quebra);
}

// ---- "InfRps" ----------------------------------------------------------------------------------

TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarInfRps() {
  TNode no = NovoElemento("InfRps");
  DefinirIdRps();
  const std::string& identificador = Owner().ConfigGeral().Identificador;
  if (!identificador.empty()) no->SetAttribute(identificador, NFSe->InfID.ID);

  TNFSe& n = *NFSe;
  IOrvoNFSeXProvider& p = Owner();
  Anexar(*no, GravarIdentificacaoRps());
  Anexar(*no, GerarCampo(FormatoEmissao, "#4", "DataEmissao", 19, 19, 1, rtl::VarFromDateTime(n.DataEmissao),
                         "Data e Hora de Emissão"));
  Anexar(*no, GerarCampo(tcStr, "#5", "NaturezaOperacao", 1, 3, Ocorr(NrOcorrNaturezaOperacao),
                         NaturezaOperacaoParaStr(n.NaturezaOperacao), "Indicador de Natureza de Operação"));
  if (n.RegimeEspecialTributacao != TnfseRegimeEspecialTributacao::retNenhum) {
    Anexar(*no, GerarCampo(tcStr, "#6", "RegimeEspecialTributacao", 1, 1, Ocorr(NrOcorrRegimeEspecialTributacao),
                           p.RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao),
                           "Regime Especial de Tributação do ISSQN"));
  }
  Anexar(*no, GerarCampo(tcStr, "#7", "OptanteSimplesNacional", 1, 1, Ocorr(NrOcorrOptanteSN),
                         p.SimNaoToStr(n.OptanteSimplesNacional), "Indicador do Optante pelo Simples Nacional"));
  Anexar(*no, GerarCampo(tcStr, "#8", "IncentivadorCultural", 1, 1, Ocorr(NrOcorrIncentCult),
                         p.SimNaoToStr(n.IncentivadorCultural), "Indicador de Incentivador Cultural"));
  const auto outrasInformacoes = [&] {
    return GerarCampo(tcStr, "#11", "OutrasInformacoes", 1, 255, Ocorr(NrOcorrOutrasInformacoes),
                      ComQuebraDoProvedor(n.OutrasInformacoes), "Outras Informações");
  };
  if (GerarOutrasInformacoesAntesDoStatus) Anexar(*no, outrasInformacoes());
  Anexar(*no, GerarCampo(tcStr, "#9", "Status", 1, 1, Ocorr(NrOcorrStatus), p.StatusRPSToStr(n.StatusRps),
                         "Indicador de Status"));
  if (!GerarOutrasInformacoesAntesDoStatus) Anexar(*no, outrasInformacoes());

  Anexar(*no, GravarRpsSubstituido());
  Anexar(*no, GravarServico());
  Anexar(*no, GravarPrestador());
  Anexar(*no, GravarTomador());
  Anexar(*no, GravarIntermediario());
  Anexar(*no, GravarDestinatario());
  Anexar(*no, GravarImovel());
  if (!GerarCondicaoPagamentoAposConstrucaoCivil) Anexar(*no, GravarCondicaoPagamento());
  Anexar(*no, GravarConstrucaoCivil());
  if (GerarCondicaoPagamentoAposConstrucaoCivil) Anexar(*no, GravarCondicaoPagamento());
  if (GerarAtividadeEventoAposConstrucaoCivil) Anexar(*no, GravarEvento());
  Anexar(*no, GravarExportacao());
  return no;
}

TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarIdentificacaoRps() {
  TNode no = NovoElemento("IdentificacaoRps");
  const TIdentificacaoRps& id = NFSe->IdentificacaoRps;
  Anexar(*no, GerarCampo(tcStr, "#1", "Numero", 1, 15, 1, foundation::FiltrarDigitos(id.Numero), "Numero do RPS"));
  Anexar(*no, GerarCampo(tcStr, "#2", "Serie", 1, 5, 1, id.Serie, "Serie do RPS"));
  Anexar(*no, GerarCampo(tcStr, "#3", "Tipo", 1, 1, 1, Owner().TipoRPSToStr(id.Tipo), "Tipo do RPS"));
  return no;
}

TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarRpsSubstituido() {
  const TIdentificacaoRps& sub = NFSe->RpsSubstituido;
  if (sub.Numero.empty()) return nullptr;
  TNode no = NovoElemento("RpsSubstituido");
  Anexar(*no, GerarCampo(tcStr, "#1", "Numero", 1, 15, 1, foundation::FiltrarDigitos(sub.Numero),
                         "Numero do RPS Substituido"));
  Anexar(*no, GerarCampo(tcStr, "#2", "Serie", 1, 5, 1, sub.Serie, "Serie do RPS Substituido"));
  Anexar(*no, GerarCampo(tcStr, "#3", "Tipo", 1, 1, 1, Owner().TipoRPSToStr(sub.Tipo), "Tipo do RPS Substituido"));
  return no;
}

// ---- Service and values ------------------------------------------------------------------------

TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarServico() {
  TNode no = NovoElemento("Servico");
  CamposServico.Gravar(*this, *no);
  return no;
}

TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarCodigoMunicipioServico() {
  return GerarCampo(tcStr, "#33", "CodigoMunicipio", 1, 7, 1, foundation::FiltrarDigitos(NFSe->Servico.CodigoMunicipio),
                    "Código IBGE do município");
}

TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarValores() {
  TNode no = NovoElemento("Valores");
  CamposValores.Gravar(*this, *no);
  return no;
}

// ---- Provider ----------------------------------------------------------------------------------

TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarPrestador() {
  TNode no = NovoElemento("Prestador");
  const TIdentificacao& id = NFSe->Prestador.IdentificacaoPrestador;
  Anexar(*no, GravarCnpj(id.CpfCnpj));
  Anexar(*no, GerarCampo(tcStr, "#35", "InscricaoMunicipal", 1, 15, 0, id.InscricaoMunicipal, "Inscrição Municipal"));
  return no;
}

// ---- Taker -------------------------------------------------------------------------------------

TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarTomador() {
  const TDadosTomador& t = NFSe->Tomador;
  // A municipal registration alone does not make a taker.
  if (t.IdentificacaoTomador.CpfCnpj.empty() && t.RazaoSocial.empty() && t.Endereco.Endereco.empty() &&
      t.Contato.Telefone.empty() && t.Contato.Email.empty()) {
    return GerarTagTomadorMesmoVazia ? NovoElemento("Tomador") : nullptr;
  }
  TNode no = NovoElemento("Tomador");
  if (!t.IdentificacaoTomador.CpfCnpj.empty() || !t.IdentificacaoTomador.InscricaoMunicipal.empty()) {
    Anexar(*no, GravarIdentificacaoTomador());
  }
  Anexar(*no, GerarCampo(tcStr, "#38", "RazaoSocial", 1, 115, 0, t.RazaoSocial, "Razão social ou Nome"));
  Anexar(*no, GravarEndereco());
  Anexar(*no, GravarContato());
  return no;
}

TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarIdentificacaoTomador() {
  TNode no = NovoElemento("IdentificacaoTomador");
  const TIdentificacao& id = NFSe->Tomador.IdentificacaoTomador;
  if (!id.CpfCnpj.empty()) Anexar(*no, GravarCpfCnpj(id.CpfCnpj));
  Anexar(*no, GerarCampo(tcStr, "#37", "InscricaoMunicipal", 1, 15, Ocorr(NrOcorrInscMunTomador), id.InscricaoMunicipal,
                         "Inscrição Municipal"));
  Anexar(*no, GerarCampo(tcStr, "#38", "InscricaoEstadual", 1, 20, Ocorr(NrOcorrInscEstTomador), id.InscricaoEstadual,
                         "Inscrição Estadual"));
  Anexar(*no, GerarCampo(tcStr, "#39", "Nif", 1, 40, 0, id.Nif, "NIF"));
  return no;
}

TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarEndereco() {
  const TEndereco& e = NFSe->Tomador.Endereco;
  // A complement alone does not make an address.
  if (e.Endereco.empty() && e.Numero.empty() && e.Bairro.empty() && e.CodigoMunicipio.empty() && e.UF.empty() &&
      e.CEP.empty()) {
    return nullptr;
  }
  TNode no = NovoElemento("Endereco");
  Anexar(*no, GerarCampo(tcStr, "#39", "Endereco", 1, 125, 0, e.Endereco, "Logradouro"));
  Anexar(*no, GerarCampo(tcStr, "#40", "Numero", 1, 10, 0, e.Numero, "Número do Logradouro"));
  Anexar(*no, GerarCampo(tcStr, "#41", "Complemento", 1, 60, Ocorr(NrOcorrComplTomador), e.Complemento, "Complemento"));
  Anexar(*no, GerarCampo(tcStr, "#42", "Bairro", 1, 60, 0, e.Bairro, "Bairro"));
  AnexarLista(*no, GravarMunicipioTomador());
  Anexar(*no, GerarCampo(tcStr, "#45", "Cep", 8, 8, 0, foundation::FiltrarDigitos(e.CEP), "CEP"));
  return no;
}

std::vector<TNFSeWClass::TNode> TNFSeW_ABRASFv1::GravarMunicipioTomador() {
  const TEndereco& e = NFSe->Tomador.Endereco;
  const std::string municipio = foundation::FiltrarDigitos(e.CodigoMunicipio);
  std::vector<TNode> elementos;
  elementos.push_back(GerarCampo(tcStr, "#43", "CodigoMunicipio", 7, 7, 0, municipio, "Código IBGE do município"));
  elementos.push_back(GerarCampo(tcStr, "#44", "Uf", 2, 2, 0, e.UF, "Sigla da UF"));
  // The country belongs to a taker abroad only, unless the municipality always asks for it.
  if (municipio == kMunicipioNoExterior || NrOcorrCodigoPaisTomador == 1) {
    elementos.push_back(GerarCampo(tcInt, "#45", "CodigoPais", 4, 4, Ocorr(NrOcorrCodigoPaisTomador), e.CodigoPais,
                                   "Código do País"));
  } else {
    elementos.push_back(nullptr);
  }
  return elementos;
}

TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarContato() {
  const TContato& c = NFSe->Tomador.Contato;
  if (c.Telefone.empty() && c.Email.empty()) return nullptr;
  TNode no = NovoElemento("Contato");
  Anexar(*no, GerarCampo(tcStr, "#46", "Telefone", 1, 11, Ocorr(NrOcorrFoneTomador),
                         foundation::FiltrarDigitos(c.Telefone), "Telefone"));
  Anexar(*no, GerarCampo(tcStr, "#47", "Email", 1, 80, Ocorr(NrOcorrEmailTomador), c.Email, "Endereço de E-mail"));
  return no;
}

// ---- Intermediary and construction work ----------------------------------------------------

TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarIntermediario() {
  const TDadosIntermediario& i = NFSe->Intermediario;
  if (i.RazaoSocial.empty() && i.Identificacao.CpfCnpj.empty()) return nullptr;
  TNode no = NovoElemento("IntermediarioServico");
  Anexar(*no, GerarCampo(tcStr, "#48", "RazaoSocial", 1, 115, 1, i.RazaoSocial, "Razão social ou Nome"));
  Anexar(*no, GravarCpfCnpj(i.Identificacao.CpfCnpj));
  Anexar(*no, GerarCampo(tcStr, "#50", "InscricaoMunicipal", 1, 15, 0, i.Identificacao.InscricaoMunicipal,
                         "Inscrição Municipal"));
  return no;
}

TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarConstrucaoCivil() {
  const TDadosConstrucaoCivil& cc = NFSe->ConstrucaoCivil;
  if (cc.CodigoObra.empty()) return nullptr;
  TNode no = NovoElemento("ConstrucaoCivil");
  Anexar(*no, GerarCampo(tcStr, "#51", "CodigoObra", 1, 15, 1, cc.CodigoObra, "Código da Obra"));
  Anexar(*no, GerarCampo(tcStr, "#52", "Art", 1, 15, 1, cc.Art, "Arte"));
  return no;
}

// ---- Hooks the base leaves empty, for the municipal writers ------------------------------------

std::vector<TNFSeWClass::TNode> TNFSeW_ABRASFv1::GravarItensServico() { return {}; }
TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarEvento() { return nullptr; }
TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarEnderecoEvento() { return nullptr; }
TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarEndExtEvento() { return nullptr; }
TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarCondicaoPagamento() { return nullptr; }
std::vector<TNFSeWClass::TNode> TNFSeW_ABRASFv1::GravarParcelas() { return {}; }
TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarDestinatario() { return nullptr; }
TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarImovel() { return nullptr; }
TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarExportacao() { return nullptr; }

}  // namespace orvo::nfse
