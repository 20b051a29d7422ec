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
  TagConstrucaoCivil = "ConstrucaoCivil";
  CamposInfRps = ListaInfRps();
  CamposServico = ListaServico();
  CamposValores = ListaValores();
  CamposPrestador = ListaPrestador();
  CamposTomador = ListaTomador();
  CamposIdentificacaoTomador = ListaIdentificacaoTomador();
  CamposEndereco = ListaEndereco();
  CamposContato = ListaContato();
  CamposIntermediario = ListaIntermediario();
  CamposConstrucaoCivil = ListaConstrucaoCivil();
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
          {.Chave = "CodigoMunicipio", .Tag = "CodigoMunicipio", .Id = "#33", .Max = 7, .Ocorrencia = 1,
           .Valor = [](W1& e) -> rtl::Variant { return foundation::FiltrarDigitos(e.NFSe->Servico.CodigoMunicipio); },
           .Descricao = "Código IBGE do município"},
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
  if (OpcoesDaNota) OpcoesDaNota(*this);
  ListaDeAlertas.Clear();
  dfe::TOrvoXmlNode* rps = IniciarRps();
  if (FormatoDiscriminacao != TFormatoDiscriminacao::fdNenhum) MontarDiscriminacao();
  Anexar(*rps, GravarInfRps());
  return true;
}

dfe::TOrvoXmlNode* TNFSeW_ABRASFv1::IniciarRps() {
  Document().Clear();
  TNode raiz = NovoElemento("Rps");
  // An empty namespace is not declared at all: the RPS then has none.
  const std::string& ns = Owner().ConfigMsgDados().XmlRps.xmlns;
  if (!ns.empty()) raiz->SetNamespace(ns, PrefixoPadrao);
  if (!NameSpaceDaMensagem.empty()) raiz->SetNamespace(NameSpaceDaMensagem);
  dfe::TOrvoXmlNode* rps = raiz.get();
  Document().SetRoot(std::move(raiz));
  return rps;
}

std::string TNFSeW_ABRASFv1::ComQuebraDoProvedor(const std::string& ATexto) {
  const std::string& quebra = Owner().ConfigGeral().QuebradeLinha;
  // A real line break, too, becomes the provider's text: left to the field writer it would become
  // the configured one, which the reader does not turn back.
  return foundation::TrocarQuebrasDeLinha(foundation::SubstituirTextoRapido(ATexto, Opcoes().QuebraLinha, quebra),
                                          quebra);
}

// ---- The groups around the service ---------------------------------------------------------

namespace {

// A text field of the layout: always written (AOcorrencia 1), only when filled (0), or as the
// writer's option says.
TCampoV1 TextoV1(std::string_view AChave, std::string_view AId, int16_t AMin, int16_t AMax, int16_t AOcorrencia,
                 int32_t W1::* AOpcao, rtl::Variant (*AValor)(W1&), std::string_view ADescricao) {
  return {.Chave = AChave, .Tag = AChave, .Id = AId, .Min = AMin, .Max = AMax, .Ocorrencia = AOcorrencia,
          .OcorrenciaDaOpcao = AOpcao, .Valor = AValor, .Descricao = ADescricao};
}

// Whatever the writer's hook answers, in the field's place.
template <TNFSeWClass::TNode (W1::*AGancho)()>
void GanchoV1(W1& AEscritor, dfe::TOrvoXmlNode& ANo) {
  ANo.AppendChild((AEscritor.*AGancho)());
}

rtl::Variant OutrasInformacoesV1(W1& AEscritor) { return AEscritor.ComQuebraDoProvedor(AEscritor.NFSe->OutrasInformacoes); }

}  // namespace

const TNFSeW_ABRASFv1::TCampos& TNFSeW_ABRASFv1::ListaInfRps() {
  static const TCampos lista{
      "InfRps",
      {
          {.Chave = "IdentificacaoRps", .Escrever = &GanchoV1<&W1::GravarIdentificacaoRps>},
          {.Chave = "DataEmissao", .Tag = "DataEmissao", .Id = "#4", .Min = 19, .Max = 19, .Ocorrencia = 1,
           .Valor = [](W1& e) -> rtl::Variant { return rtl::VarFromDateTime(e.NFSe->DataEmissao); },
           .Descricao = "Data e Hora de Emissão", .TipoDaOpcao = &W1::FormatoEmissao},
          TextoV1("NaturezaOperacao", "#5", 1, 3, 1, &W1::NrOcorrNaturezaOperacao,
                  [](W1& e) -> rtl::Variant { return NaturezaOperacaoParaStr(e.NFSe->NaturezaOperacao); },
                  "Indicador de Natureza de Operação"),
          // Only for a note under a special regime.
          {.Chave = "RegimeEspecialTributacao", .Tag = "RegimeEspecialTributacao", .Id = "#6", .Max = 1,
           .OcorrenciaDe = [](const W1& e) -> int16_t {
             return e.NFSe->RegimeEspecialTributacao == TnfseRegimeEspecialTributacao::retNenhum
                        ? int16_t{-1}
                        : Ocorr(e.NrOcorrRegimeEspecialTributacao);
           },
           .Valor = [](W1& e) -> rtl::Variant {
             return e.Owner().RegimeEspecialTributacaoToStr(e.NFSe->RegimeEspecialTributacao);
           },
           .Descricao = "Regime Especial de Tributação do ISSQN"},
          TextoV1("OptanteSimplesNacional", "#7", 1, 1, 1, &W1::NrOcorrOptanteSN,
                  [](W1& e) -> rtl::Variant { return e.Owner().SimNaoToStr(e.NFSe->OptanteSimplesNacional); },
                  "Indicador do Optante pelo Simples Nacional"),
          TextoV1("IncentivadorCultural", "#8", 1, 1, 1, &W1::NrOcorrIncentCult,
                  [](W1& e) -> rtl::Variant { return e.Owner().SimNaoToStr(e.NFSe->IncentivadorCultural); },
                  "Indicador de Incentivador Cultural"),
          TextoV1("Status", "#9", 1, 1, 1, &W1::NrOcorrStatus,
                  [](W1& e) -> rtl::Variant { return e.Owner().StatusRPSToStr(e.NFSe->StatusRps); },
                  "Indicador de Status"),
          TextoV1("OutrasInformacoes", "#11", 1, 255, 0, &W1::NrOcorrOutrasInformacoes, &OutrasInformacoesV1,
                  "Outras Informações"),
          {.Chave = "RpsSubstituido", .Escrever = &GanchoV1<&W1::GravarRpsSubstituido>},
          {.Chave = "Servico", .Escrever = &GanchoV1<&W1::GravarServico>},
          {.Chave = "Prestador", .Escrever = &GanchoV1<&W1::GravarPrestador>},
          {.Chave = "Tomador", .Escrever = &GanchoV1<&W1::GravarTomador>},
          {.Chave = "IntermediarioServico", .Escrever = &GanchoV1<&W1::GravarIntermediario>},
          {.Chave = "Destinatario", .Escrever = &GanchoV1<&W1::GravarDestinatario>},
          {.Chave = "Imovel", .Escrever = &GanchoV1<&W1::GravarImovel>},
          {.Chave = "CondicaoPagamento", .Escrever = &GanchoV1<&W1::GravarCondicaoPagamento>},
          {.Chave = "ConstrucaoCivil", .Escrever = &GanchoV1<&W1::GravarConstrucaoCivil>},
          // The event group only where the writer asks for it (its own hook writes it).
          {.Chave = "Evento",
           .Escrever = [](W1& e, dfe::TOrvoXmlNode& no) {
             if (e.GerarAtividadeEventoAposConstrucaoCivil) no.AppendChild(e.GravarEvento());
           }},
          {.Chave = "Exportacao", .Escrever = &GanchoV1<&W1::GravarExportacao>},
      }};
  return lista;
}

const TNFSeW_ABRASFv1::TCampos& TNFSeW_ABRASFv1::ListaPrestador() {
  static const TCampos lista{
      "Prestador",
      {
          {.Chave = "Cnpj",
           .Escrever = [](W1& e, dfe::TOrvoXmlNode& no) {
             no.AppendChild(e.GravarCnpj(e.NFSe->Prestador.IdentificacaoPrestador.CpfCnpj));
           }},
          TextoV1("InscricaoMunicipal", "#35", 1, 15, 0, nullptr,
                  [](W1& e) -> rtl::Variant { return e.NFSe->Prestador.IdentificacaoPrestador.InscricaoMunicipal; },
                  "Inscrição Municipal"),
      }};
  return lista;
}

const TNFSeW_ABRASFv1::TCampos& TNFSeW_ABRASFv1::ListaTomador() {
  static const TCampos lista{
      "Tomador",
      {
          // The identification only with a document or a municipal registration.
          {.Chave = "IdentificacaoTomador",
           .Escrever = [](W1& e, dfe::TOrvoXmlNode& no) {
             const TIdentificacao& id = e.NFSe->Tomador.IdentificacaoTomador;
             if (!id.CpfCnpj.empty() || !id.InscricaoMunicipal.empty()) no.AppendChild(e.GravarIdentificacaoTomador());
           }},
          TextoV1("RazaoSocial", "#38", 1, 115, 0, nullptr,
                  [](W1& e) -> rtl::Variant { return e.NFSe->Tomador.RazaoSocial; }, "Razão social ou Nome"),
          {.Chave = "Endereco", .Escrever = &GanchoV1<&W1::GravarEndereco>},
          {.Chave = "Contato", .Escrever = &GanchoV1<&W1::GravarContato>},
      }};
  return lista;
}

const TNFSeW_ABRASFv1::TCampos& TNFSeW_ABRASFv1::ListaIdentificacaoTomador() {
  static const TCampos lista{
      "IdentificacaoTomador",
      {
          {.Chave = "CpfCnpj",
           .Escrever = [](W1& e, dfe::TOrvoXmlNode& no) {
             const std::string& documento = e.NFSe->Tomador.IdentificacaoTomador.CpfCnpj;
             if (!documento.empty()) no.AppendChild(e.GravarCpfCnpj(documento));
           }},
          TextoV1("InscricaoMunicipal", "#37", 1, 15, 0, &W1::NrOcorrInscMunTomador,
                  [](W1& e) -> rtl::Variant { return e.NFSe->Tomador.IdentificacaoTomador.InscricaoMunicipal; },
                  "Inscrição Municipal"),
          TextoV1("InscricaoEstadual", "#38", 1, 20, 0, &W1::NrOcorrInscEstTomador,
                  [](W1& e) -> rtl::Variant { return e.NFSe->Tomador.IdentificacaoTomador.InscricaoEstadual; },
                  "Inscrição Estadual"),
          TextoV1("Nif", "#39", 1, 40, 0, nullptr,
                  [](W1& e) -> rtl::Variant { return e.NFSe->Tomador.IdentificacaoTomador.Nif; }, "NIF"),
      }};
  return lista;
}

const TNFSeW_ABRASFv1::TCampos& TNFSeW_ABRASFv1::ListaEndereco() {
  static const TCampos lista{
      "Endereco",
      {
          TextoV1("Endereco", "#39", 1, 125, 0, nullptr,
                  [](W1& e) -> rtl::Variant { return e.NFSe->Tomador.Endereco.Endereco; }, "Logradouro"),
          TextoV1("Numero", "#40", 1, 10, 0, nullptr,
                  [](W1& e) -> rtl::Variant { return e.NFSe->Tomador.Endereco.Numero; }, "Número do Logradouro"),
          TextoV1("Complemento", "#41", 1, 60, 0, &W1::NrOcorrComplTomador,
                  [](W1& e) -> rtl::Variant { return e.NFSe->Tomador.Endereco.Complemento; }, "Complemento"),
          TextoV1("Bairro", "#42", 1, 60, 0, nullptr,
                  [](W1& e) -> rtl::Variant { return e.NFSe->Tomador.Endereco.Bairro; }, "Bairro"),
          TextoV1("CodigoMunicipio", "#43", 7, 7, 0, nullptr,
                  [](W1& e) -> rtl::Variant { return foundation::FiltrarDigitos(e.NFSe->Tomador.Endereco.CodigoMunicipio); },
                  "Código IBGE do município"),
          TextoV1("Uf", "#44", 2, 2, 0, nullptr, [](W1& e) -> rtl::Variant { return e.NFSe->Tomador.Endereco.UF; },
                  "Sigla da UF"),
          // The country belongs to a taker abroad only, unless the municipality always asks for it.
          {.Chave = "CodigoPais", .Tag = "CodigoPais", .Id = "#45", .Tipo = tcInt, .Min = 4, .Max = 4,
           .OcorrenciaDe = [](const W1& e) -> int16_t {
             return foundation::FiltrarDigitos(e.NFSe->Tomador.Endereco.CodigoMunicipio) == kMunicipioNoExterior ||
                            e.NrOcorrCodigoPaisTomador == 1
                        ? Ocorr(e.NrOcorrCodigoPaisTomador)
                        : int16_t{-1};
           },
           .Valor = [](W1& e) -> rtl::Variant { return e.NFSe->Tomador.Endereco.CodigoPais; },
           .Descricao = "Código do País"},
          TextoV1("Cep", "#45", 8, 8, 0, nullptr,
                  [](W1& e) -> rtl::Variant { return foundation::FiltrarDigitos(e.NFSe->Tomador.Endereco.CEP); }, "CEP"),
      }};
  return lista;
}

const TNFSeW_ABRASFv1::TCampos& TNFSeW_ABRASFv1::ListaContato() {
  static const TCampos lista{
      "Contato",
      {
          TextoV1("Telefone", "#46", 1, 11, 0, &W1::NrOcorrFoneTomador,
                  [](W1& e) -> rtl::Variant { return foundation::FiltrarDigitos(e.NFSe->Tomador.Contato.Telefone); },
                  "Telefone"),
          TextoV1("Email", "#47", 1, 80, 0, &W1::NrOcorrEmailTomador,
                  [](W1& e) -> rtl::Variant { return e.NFSe->Tomador.Contato.Email; }, "Endereço de E-mail"),
      }};
  return lista;
}

const TNFSeW_ABRASFv1::TCampos& TNFSeW_ABRASFv1::ListaIntermediario() {
  static const TCampos lista{
      "IntermediarioServico",
      {
          TextoV1("RazaoSocial", "#48", 1, 115, 1, nullptr,
                  [](W1& e) -> rtl::Variant { return e.NFSe->Intermediario.RazaoSocial; }, "Razão social ou Nome"),
          {.Chave = "CpfCnpj",
           .Escrever = [](W1& e, dfe::TOrvoXmlNode& no) {
             no.AppendChild(e.GravarCpfCnpj(e.NFSe->Intermediario.Identificacao.CpfCnpj));
           }},
          TextoV1("InscricaoMunicipal", "#50", 1, 15, 0, nullptr,
                  [](W1& e) -> rtl::Variant { return e.NFSe->Intermediario.Identificacao.InscricaoMunicipal; },
                  "Inscrição Municipal"),
      }};
  return lista;
}

const TNFSeW_ABRASFv1::TCampos& TNFSeW_ABRASFv1::ListaConstrucaoCivil() {
  static const TCampos lista{
      "ConstrucaoCivil",
      {
          TextoV1("CodigoObra", "#51", 1, 15, 1, nullptr,
                  [](W1& e) -> rtl::Variant { return e.NFSe->ConstrucaoCivil.CodigoObra; }, "Código da Obra"),
          TextoV1("Art", "#52", 1, 15, 1, nullptr, [](W1& e) -> rtl::Variant { return e.NFSe->ConstrucaoCivil.Art; },
                  "Arte"),
      }};
  return lista;
}

// ---- "InfRps" ----------------------------------------------------------------------------------

TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarInfRps() {
  TNode no = NovoElemento("InfRps");
  DefinirIdRps();
  const std::string& identificador = Owner().ConfigGeral().Identificador;
  if (!identificador.empty()) no->SetAttribute(identificador, NFSe->InfID.ID);
  CamposInfRps.Gravar(*this, *no);
  return no;
}

TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarIdentificacaoRps() {
  TNode no = NovoElemento("IdentificacaoRps");
  const TIdentificacaoRps& id = NFSe->IdentificacaoRps;
  AnexarCampo(*no, tcStr, "#1", "Numero", 1, 15, 1, foundation::FiltrarDigitos(id.Numero), "Numero do RPS");
  AnexarCampo(*no, tcStr, "#2", "Serie", 1, 5, 1, id.Serie, "Serie do RPS");
  AnexarCampo(*no, tcStr, "#3", "Tipo", 1, 1, 1, Owner().TipoRPSToStr(id.Tipo), "Tipo do RPS");
  return no;
}

TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarRpsSubstituido() {
  const TIdentificacaoRps& sub = NFSe->RpsSubstituido;
  if (sub.Numero.empty()) return nullptr;
  TNode no = NovoElemento("RpsSubstituido");
  AnexarCampo(*no, tcStr, "#1", "Numero", 1, 15, 1, foundation::FiltrarDigitos(sub.Numero),
              "Numero do RPS Substituido");
  AnexarCampo(*no, tcStr, "#2", "Serie", 1, 5, 1, sub.Serie, "Serie do RPS Substituido");
  AnexarCampo(*no, tcStr, "#3", "Tipo", 1, 1, 1, Owner().TipoRPSToStr(sub.Tipo), "Tipo do RPS Substituido");
  return no;
}

// ---- Service and values ------------------------------------------------------------------------

TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarServico() {
  TNode no = NovoElemento("Servico");
  CamposServico.Gravar(*this, *no);
  return no;
}

TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarValores() {
  TNode no = NovoElemento("Valores");
  CamposValores.Gravar(*this, *no);
  return no;
}

// ---- Provider ----------------------------------------------------------------------------------

TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarPrestador() {
  TNode no = NovoElemento("Prestador");
  CamposPrestador.Gravar(*this, *no);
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
  CamposTomador.Gravar(*this, *no);
  return no;
}

TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarIdentificacaoTomador() {
  TNode no = NovoElemento("IdentificacaoTomador");
  CamposIdentificacaoTomador.Gravar(*this, *no);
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
  CamposEndereco.Gravar(*this, *no);
  return no;
}

TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarContato() {
  const TContato& c = NFSe->Tomador.Contato;
  if (c.Telefone.empty() && c.Email.empty()) return nullptr;
  TNode no = NovoElemento("Contato");
  CamposContato.Gravar(*this, *no);
  return no;
}

// ---- Intermediary and construction work ----------------------------------------------------

TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarIntermediario() {
  const TDadosIntermediario& i = NFSe->Intermediario;
  if (i.RazaoSocial.empty() && i.Identificacao.CpfCnpj.empty()) return nullptr;
  TNode no = NovoElemento("IntermediarioServico");
  CamposIntermediario.Gravar(*this, *no);
  return no;
}

TNFSeWClass::TNode TNFSeW_ABRASFv1::GravarConstrucaoCivil() {
  if (NFSe->ConstrucaoCivil.CodigoObra.empty()) return nullptr;
  TNode no = NovoElemento(TagConstrucaoCivil);
  CamposConstrucaoCivil.Gravar(*this, *no);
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
