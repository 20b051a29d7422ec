// nfse/abrasf/nfse_r_abrasf_v2.cpp — reading ABRASF 2.0x documents: the returned NFS-e with its
// values, parties, cancellation and substitution, and the RPS declaration.
#include "nfse/abrasf/nfse_r_abrasf_v2.h"

#include "foundation/util_strings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

namespace {

constexpr int kPaisBrasilBacen = 1058;

using TLeitorV2 = TNFSeR_ABRASFv2;
using TNode = TLeitorV2::TNode;
using TCampoV2 = TLeitorV2::TCampo;
using dfe::TOrvoTipoCampo;

template <auto... AMembros>
constexpr auto kValores = &CampoDaNota<&TNFSe::Servico, &TDadosServico::Valores, AMembros...>;

// A yes/no flag of the values ("RetidoPis" ...) as the provider writes it.
template <TnfseSimNao TValores::* ACampo>
void LerSimNaoDosValores(TLeitorV2& l, TNode g, std::string_view ATag) {
  l.NFSe->Servico.Valores.*ACampo = l.LerCodigoDoProvedor(g, ATag, &IOrvoNFSeXProvider::StrToSimNao);
}

// The fields of an address element of the party AParte (its member AEndereco): the street, or
// "Logradouro" without one; the municipality's name, and its state when none came, from the table.
template <auto AParte, auto AEndereco>
std::span<const TCampoV2> CamposDeEndereco() {
  static const TCampoV2 kCampos[] = {
      {.Chave = "Endereco", .Tag = "Endereco", .TagAlternativa = "Logradouro",
       .Texto = &CampoDaNota<AParte, AEndereco, &TEndereco::Endereco>},
      {.Chave = "Numero", .Tag = "Numero", .Texto = &CampoDaNota<AParte, AEndereco, &TEndereco::Numero>},
      {.Chave = "Complemento", .Tag = "Complemento", .Texto = &CampoDaNota<AParte, AEndereco, &TEndereco::Complemento>},
      {.Chave = "Bairro", .Tag = "Bairro", .Texto = &CampoDaNota<AParte, AEndereco, &TEndereco::Bairro>},
      {.Chave = "CodigoMunicipio", .Tag = "CodigoMunicipio",
       .Texto = &CampoDaNota<AParte, AEndereco, &TEndereco::CodigoMunicipio>},
      {.Chave = "Uf", .Tag = "Uf", .Texto = &CampoDaNota<AParte, AEndereco, &TEndereco::UF>},
      {.Chave = "CodigoPais", .Tag = "CodigoPais", .Inteiro = &CampoDaNota<AParte, AEndereco, &TEndereco::CodigoPais>},
      {.Chave = "Cep", .Tag = "Cep", .Texto = &CampoDaNota<AParte, AEndereco, &TEndereco::CEP>},
      {.Chave = "xMunicipio", .Ler = [](TLeitorV2& l, TNode g) {
         TEndereco& e = CampoDaNota<AParte, AEndereco>(*l.NFSe);
         std::string uf;
         l.LerMunicipioIbge(l.CodigoDoMunicipioEstrito(g, "CodigoMunicipio", "", e.CodigoMunicipio), uf, e.xMunicipio);
         if (e.UF.empty()) e.UF = uf;
       }},
  };
  return kCampos;
}

}  // namespace

// ---- The groups' fields ------------------------------------------------------------------------------

const TCamposAbrasf2& TNFSeR_ABRASFv2::CamposDoModelo() {
  static const TCamposAbrasf2 kCampos{
      .CamposNfse = TCampos("Nfse", {{.Chave = "InfNfse", .Ler = [](TLeitorV2& l, TNode g) {
                                        if (TNode inf = l.Filho(g, "InfNfse")) l.CamposInfNfse.Ler(l, inf);
                                      }}}),
      .CamposInfNfse = TCampos(
          "InfNfse",
          {
              {.Chave = "Id", .Ler = [](TLeitorV2& l, TNode g) { l.NFSe->infNFSe.ID = l.IdentificadorDe(g); }},
              {.Chave = "Numero", .Tag = "Numero", .Texto = &CampoDaNota<&TNFSe::Numero>},
              {.Chave = "CodigoVerificacao", .Tag = "CodigoVerificacao", .Texto = &CampoDaNota<&TNFSe::CodigoVerificacao>},
              {.Chave = "DataEmissao", .Tag = "DataEmissao", .Tipo = TOrvoTipoCampo::tcDatHor,
               .Data = &CampoDaNota<&TNFSe::DataEmissao>},
              {.Chave = "NfseSubstituida", .Tag = "NfseSubstituida", .Texto = &CampoDaNota<&TNFSe::NfseSubstituida>},
              {.Chave = "OutrasInformacoes", .Tag = "OutrasInformacoes", .Tratamento = TTratamentoTexto::Quebras,
               .Texto = &CampoDaNota<&TNFSe::OutrasInformacoes>},
              {.Chave = "InformacoesComplementares", .Tag = "InformacoesComplementares",
               .Tratamento = TTratamentoTexto::Quebras, .Texto = &CampoDaNota<&TNFSe::InformacoesComplementares>},
              {.Chave = "UrlNfse", .Tag = "UrlNfse", .TagAlternativa = "LinkNota", .Tratamento = TTratamentoTexto::SemAmp,
               .Texto = &CampoDaNota<&TNFSe::Link>},
              {.Chave = "Competencia", .Tag = "Competencia", .Tipo = TOrvoTipoCampo::tcDat,
               .Data = &CampoDaNota<&TNFSe::Competencia>},
              {.Chave = "IssRetido", .Ler = [](TLeitorV2& l, TNode g) {
                 l.NFSe->Servico.Valores.IssRetido =
                     l.LerCodigoDoProvedor(g, "IssRetido", &IOrvoNFSeXProvider::StrToSituacaoTributaria);
               }},
              {.Chave = "ValoresNfse", .Ler = [](TLeitorV2& l, TNode g) { l.ExtrairValoresNfse(g); }},
              {.Chave = "DescricaoCodigoTributacaoMunicipio", .Tag = "DescricaoCodigoTributacaoMunicípio",
               .Texto = &CampoDaNota<&TNFSe::DescricaoCodigoTributacaoMunicipio>},
              {.Chave = "ValorCredito", .Tag = "ValorCredito", .Numero = &CampoDaNota<&TNFSe::ValorCredito>},
              {.Chave = "IdentificacaoRps", .Ler = [](TLeitorV2& l, TNode g) { l.ExtrairIdentificacaoRps(g); }},
              {.Chave = "Servico", .Ler = [](TLeitorV2& l, TNode g) { l.ExtrairServico(g); }},
              {.Chave = "Tomador", .Ler = [](TLeitorV2& l, TNode g) { l.ExtrairTomador(g); }},
              {.Chave = "PrestadorServico", .Ler = [](TLeitorV2& l, TNode g) { l.ExtrairPrestadorServico(g); }},
              {.Chave = "EnderecoPrestadorServico",
               .Ler = [](TLeitorV2& l, TNode g) { l.ExtrairEnderecoPrestador(g, "EnderecoPrestadorServico"); }},
              {.Chave = "OrgaoGerador", .Ler = [](TLeitorV2& l, TNode g) { l.ExtrairOrgaoGerador(g); }},
              {.Chave = "DeclaracaoPrestacaoServico", .Ler = [](TLeitorV2& l, TNode g) { l.ExtrairDeclaracaoPrestacaoServico(g); }},
              // The access key, or the note's identifier without one.
              {.Chave = "ChaveAcesso", .Ler = [](TLeitorV2& l, TNode g) {
                 TNFSe& n = *l.NFSe;
                 n.ChaveAcesso = l.Texto(g, "ChaveAcesso");
                 if (n.ChaveAcesso.empty()) n.ChaveAcesso = n.infNFSe.ID;
               }},
              {.Chave = "NumeroRps", .Tag = "NumeroRps", .Ocorrencia = TOcorrenciaLida::SeVazio,
               .Texto = &CampoDaNota<&TNFSe::IdentificacaoRps, &TIdentificacaoRps::Numero>},
          }),
      .CamposDeclaracao = TCampos(
          "InfDeclaracaoPrestacaoServico",
          {
              {.Chave = "Rps", .Ler = [](TLeitorV2& l, TNode g) { l.ExtrairRps(g); }},
              {.Chave = "Competencia", .Tag = "Competencia", .Tipo = TOrvoTipoCampo::tcDat,
               .Ocorrencia = TOcorrenciaLida::SeVazio, .Data = &CampoDaNota<&TNFSe::Competencia>},
              {.Chave = "ListaServicos", .Ler = [](TLeitorV2& l, TNode g) { l.ExtrairListaServicos(g); }},
              {.Chave = "Servico", .Ler = [](TLeitorV2& l, TNode g) { l.ExtrairServico(g); }},
              {.Chave = "Prestador", .Ler = [](TLeitorV2& l, TNode g) { l.ExtrairPrestador(g); }},
              {.Chave = "Tomador", .Ler = [](TLeitorV2& l, TNode g) { l.ExtrairTomador(g); }},
              {.Chave = "DataFatoGerador", .Tag = "DataFatoGerador", .Tipo = TOrvoTipoCampo::tcDat,
               .Data = &CampoDaNota<&TNFSe::DataFatoGerador>},
              {.Chave = "Intermediario", .Ler = [](TLeitorV2& l, TNode g) { l.ExtrairIntermediario(g); }},
              {.Chave = "ConstrucaoCivil", .Ler = [](TLeitorV2& l, TNode g) { l.ExtrairConstrucaoCivil(g); }},
              {.Chave = "RegimeEspecialTributacao", .Ler = [](TLeitorV2& l, TNode g) {
                 l.NFSe->RegimeEspecialTributacao =
                     l.LerCodigoDoProvedor(g, "RegimeEspecialTributacao", &IOrvoNFSeXProvider::StrToRegimeEspecialTributacao);
               }},
              {.Chave = "NaturezaOperacao", .Ler = [](TLeitorV2& l, TNode g) {
                 const std::string natureza = l.Texto(g, "NaturezaOperacao");
                 l.NFSe->NaturezaOperacao =
                     natureza.empty() ? TnfseNaturezaOperacao::noNenhum : StrParaNaturezaOperacao(natureza);
               }},
              {.Chave = "OptanteSimplesNacional", .Ler = [](TLeitorV2& l, TNode g) {
                 l.NFSe->OptanteSimplesNacional =
                     l.LerCodigoDoProvedor(g, "OptanteSimplesNacional", &IOrvoNFSeXProvider::StrToSimNao);
               }},
              {.Chave = "IncentivoFiscal", .Ler = [](TLeitorV2& l, TNode g) {
                 l.NFSe->IncentivadorCultural =
                     l.LerCodigoDoProvedor(g, "IncentivoFiscal", &IOrvoNFSeXProvider::StrToSimNao);
               }},
              {.Chave = "DataPagamento", .Tag = "DataPagamento", .Tipo = TOrvoTipoCampo::tcDat,
               .Data = &CampoDaNota<&TNFSe::DataPagamento>},
              // The NFS-e's own texts, read first, stand.
              {.Chave = "InformacoesComplementares", .Tag = "InformacoesComplementares",
               .Ocorrencia = TOcorrenciaLida::SeVazio, .Tratamento = TTratamentoTexto::Informacoes,
               .Texto = &CampoDaNota<&TNFSe::InformacoesComplementares>},
              {.Chave = "OutrasInformacoes", .Tag = "OutrasInformacoes", .Ocorrencia = TOcorrenciaLida::SeVazio,
               .Tratamento = TTratamentoTexto::Informacoes, .Texto = &CampoDaNota<&TNFSe::OutrasInformacoes>},
          }),
      .CamposRps = TCampos("Rps",
                {
                    {.Chave = "IdentificacaoRps", .Ler = [](TLeitorV2& l, TNode g) { l.ExtrairIdentificacaoRps(g); }},
                    {.Chave = "DataEmissao", .Tag = "DataEmissao", .Tipo = TOrvoTipoCampo::tcDatHor,
                     .Data = &CampoDaNota<&TNFSe::DataEmissaoRps>},
                    {.Chave = "Status", .Ler = [](TLeitorV2& l, TNode g) {
                       TNFSe& n = *l.NFSe;
                       n.StatusRps = l.LerCodigoDoProvedor(g, "Status", &IOrvoNFSeXProvider::StrToStatusRPS);
                       if (n.StatusRps == TStatusRPS::srCancelado) n.SituacaoNfse = TStatusNFSe::snCancelado;
                     }},
                    {.Chave = "RpsSubstituido", .Ler = [](TLeitorV2& l, TNode g) { l.ExtrairRpsSubstituido(g); }},
                }),
      .CamposPrestadorServico = TCampos(
          "PrestadorServico",
          {
              {.Chave = "IdentificacaoPrestador", .Ler = [](TLeitorV2& l, TNode g) { l.ExtrairIdentificacaoPrestador(g); }},
              {.Chave = "RazaoSocial", .Tag = "RazaoSocial", .Tratamento = TTratamentoTexto::SemAmp,
               .Texto = &CampoDaNota<&TNFSe::Prestador, &TDadosPrestador::RazaoSocial>},
              {.Chave = "NomeFantasia", .Tag = "NomeFantasia",
               .Texto = &CampoDaNota<&TNFSe::Prestador, &TDadosPrestador::NomeFantasia>},
              {.Chave = "Endereco", .Ler = [](TLeitorV2& l, TNode g) { l.ExtrairEnderecoPrestador(g, "Endereco"); }},
              {.Chave = "Contato", .Ler = [](TLeitorV2& l, TNode g) { l.ExtrairContatoPrestador(g); }},
          },
          "Prestador"),
      .CamposServico = TCampos(
          "Servico",
          {
              {.Chave = "Valores", .Ler = [](TLeitorV2& l, TNode g) { l.ExtrairValores(g); }},
              {.Chave = "ResponsavelRetencao", .Ler = [](TLeitorV2& l, TNode g) {
                 const std::string responsavel = l.Texto(g, "ResponsavelRetencao");
                 l.NFSe->Servico.ResponsavelRetencao =
                     responsavel.empty() ? TnfseResponsavelRetencao::rtNenhum
                                         : l.LerCodigoDoProvedor(g, "ResponsavelRetencao",
                                                              &IOrvoNFSeXProvider::StrToResponsavelRetencao);
               }},
              // The list item, or the digits of the municipal tax code without one; and its description.
              {.Chave = "ItemListaServico", .Ler = [](TLeitorV2& l, TNode g) {
                 std::string codigo = l.Texto(g, "ItemListaServico");
                 if (codigo.empty()) codigo = foundation::FiltrarDigitos(l.Texto(g, "CodigoTributacaoMunicipio"));
                 TDadosServico& servico = l.NFSe->Servico;
                 servico.ItemListaServico = l.PadronizarItemServico(codigo);
                 servico.xItemListaServico = l.BuscarDescricaoServico(servico.ItemListaServico);
               }},
              {.Chave = "CodigoCnae", .Tag = "CodigoCnae", .Texto = &CampoDaNota<&TNFSe::Servico, &TDadosServico::CodigoCnae>},
              {.Chave = "CodigoTributacaoMunicipio", .Tag = "CodigoTributacaoMunicipio",
               .Texto = &CampoDaNota<&TNFSe::Servico, &TDadosServico::CodigoTributacaoMunicipio>},
              {.Chave = "CodigoServicoNacional", .Tag = "CodigoServicoNacional",
               .Texto = &CampoDaNota<&TNFSe::Servico, &TDadosServico::CodigoServicoNacional>},
              {.Chave = "CodigoNbs", .Tag = "CodigoNbs", .Texto = &CampoDaNota<&TNFSe::Servico, &TDadosServico::CodigoNBS>},
              {.Chave = "Discriminacao", .Tag = "Discriminacao", .Tratamento = TTratamentoTexto::Quebras,
               .Texto = &CampoDaNota<&TNFSe::Servico, &TDadosServico::Discriminacao>},
              {.Chave = "CodigoMunicipio", .Tag = "CodigoMunicipio", .TagAlternativa = "MunicipioPrestacaoServico",
               .Texto = &CampoDaNota<&TNFSe::Servico, &TDadosServico::CodigoMunicipio>},
              // The municipality's "Nome/UF" from the table, for the code just read; a code that is
              // no number stops the reading.
              {.Chave = "MunicipioPrestacaoServico", .Ler = [](TLeitorV2& l, TNode g) {
                 TDadosServico& servico = l.NFSe->Servico;
                 servico.MunicipioPrestacaoServico.clear();
                 if (!servico.CodigoMunicipio.empty())
                   servico.MunicipioPrestacaoServico = l.NomeComUF(l.CodigoDoMunicipioEstrito(
                       g, "CodigoMunicipio", "MunicipioPrestacaoServico", servico.CodigoMunicipio));
               }},
              {.Chave = "CodigoPais", .Tag = "CodigoPais", .Inteiro = &CampoDaNota<&TNFSe::Servico, &TDadosServico::CodigoPais>},
              {.Chave = "ExigibilidadeISS", .Ler = [](TLeitorV2& l, TNode g) {
                 l.NFSe->Servico.ExigibilidadeISS =
                     l.LerCodigoDoProvedor(g, "ExigibilidadeISS", &IOrvoNFSeXProvider::StrToExigibilidadeISS);
               }},
              {.Chave = "IdentifNaoExigibilidade", .Tag = "IdentifNaoExigibilidade",
               .Texto = &CampoDaNota<&TNFSe::Servico, &TDadosServico::IdentifNaoExigibilidade>},
              {.Chave = "MunicipioIncidencia", .Tag = "MunicipioIncidencia",
               .Inteiro = &CampoDaNota<&TNFSe::Servico, &TDadosServico::MunicipioIncidencia>},
              {.Chave = "xMunicipioIncidencia", .Ler = [](TLeitorV2& l, TNode) {
                 TDadosServico& servico = l.NFSe->Servico;
                 servico.xMunicipioIncidencia =
                     servico.MunicipioIncidencia > 0 ? l.NomeComUF(servico.MunicipioIncidencia) : "";
               }},
              {.Chave = "NumeroProcesso", .Tag = "NumeroProcesso",
               .Texto = &CampoDaNota<&TNFSe::Servico, &TDadosServico::NumeroProcesso>},
              // The values' retained flag, when the values did not say.
              {.Chave = "IssRetido", .Ler = [](TLeitorV2& l, TNode g) {
                 TValores& v = l.NFSe->Servico.Valores;
                 if (v.IssRetido == TnfseSituacaoTributaria::stNenhum)
                   v.IssRetido = l.LerCodigoDoProvedor(g, "IssRetido", &IOrvoNFSeXProvider::StrToSituacaoTributaria);
               }},
              {.Chave = "Totais", .Ler = [](TLeitorV2& l, TNode) {
                 l.CalcularValoresDerivados(true);
                 l.NFSe->TipoRecolhimento = l.Owner().SituacaoTributariaDescricao(l.NFSe->Servico.Valores.IssRetido);
               }},
          }),
      .CamposConfirmacaoCancelamento = TCampos(
          "Confirmacao",
          {
              {.Chave = "Id", .Ler = [](TLeitorV2& l, TNode g) {
                 const dfe::TOrvoXmlAttribute* id = g->Attributes().GetItem("Id");
                 l.NFSe->NfseCancelamento.ID = id ? rtl::Trim(id->Content()) : std::string();
               }},
              {.Chave = "Pedido", .Ler = [](TLeitorV2& l, TNode g) { l.ExtrairPedidoCancelamento(g); }},
              {.Chave = "InfConfirmacaoCancelamento", .Ler = [](TLeitorV2& l, TNode g) { l.ExtrairInfConfirmacaoCancelamento(g); }},
              {.Chave = "DataHora", .Tag = "DataHora", .Tipo = TOrvoTipoCampo::tcDatHor,
               .Data = &CampoDaNota<&TNFSe::NfseCancelamento, &TConfirmacaoCancelamento::DataHora>},
              {.Chave = "Situacao", .Ler = [](TLeitorV2& l, TNode) {
                 TNFSe& n = *l.NFSe;
                 if (n.NfseCancelamento.DataHora > 0 || n.StatusRps == TStatusRPS::srCancelado)
                   n.SituacaoNfse = TStatusNFSe::snCancelado;
               }},
          }),
      .CamposInfConfirmacaoCancelamento = TCampos(
          "InfConfirmacaoCancelamento",
          {
              {.Chave = "Sucesso", .Ler = [](TLeitorV2& l, TNode g) {
                 l.NFSe->NfseCancelamento.Sucesso = rtl::Utf8LowerCase(l.Texto(g, "Sucesso")) == "true";
               }},
              {.Chave = "DataHora", .Tag = "DataHora", .Tipo = TOrvoTipoCampo::tcDatHor,
               .Data = &CampoDaNota<&TNFSe::NfseCancelamento, &TConfirmacaoCancelamento::DataHora>},
              {.Chave = "Situacao", .Ler = [](TLeitorV2& l, TNode) {
                 if (l.NFSe->NfseCancelamento.DataHora > 0) l.NFSe->SituacaoNfse = TStatusNFSe::snCancelado;
               }},
          }),
      .CamposValoresNfse = TCampos(
          "ValoresNfse",
          {
              {.Chave = "BaseCalculo", .Tag = "BaseCalculo", .Numero = &CampoDaNota<&TNFSe::ValoresNfse, &TValoresNfse::BaseCalculo>},
              {.Chave = "Aliquota", .Tag = "Aliquota", .Tipo = TOrvoTipoCampo::tcDe4,
               .Numero = &CampoDaNota<&TNFSe::ValoresNfse, &TValoresNfse::Aliquota>},
              {.Chave = "AliquotaPercentual", .Ler = [](TLeitorV2& l, TNode) {
                 l.NFSe->ValoresNfse.Aliquota = AliquotaParaPercentual(l.NFSe->ValoresNfse.Aliquota);
               }},
              {.Chave = "ValorIss", .Tag = "ValorIss", .Numero = &CampoDaNota<&TNFSe::ValoresNfse, &TValoresNfse::ValorIss>},
              {.Chave = "ValorLiquidoNfse", .Tag = "ValorLiquidoNfse",
               .Numero = &CampoDaNota<&TNFSe::ValoresNfse, &TValoresNfse::ValorLiquidoNfse>},
              {.Chave = "AliquotaIr", .Tag = "AliquotaIr", .Numero = kValores<&TValores::AliquotaIr>},
              {.Chave = "AliquotaInss", .Tag = "AliquotaInss", .Numero = kValores<&TValores::AliquotaInss>},
              {.Chave = "AliquotaPis", .Tag = "AliquotaPis", .Numero = kValores<&TValores::AliquotaPis>},
              {.Chave = "AliquotaCofins", .Tag = "AliquotaCofins", .Numero = kValores<&TValores::AliquotaCofins>},
              {.Chave = "AliquotaCsll", .Tag = "AliquotaCsll", .Numero = kValores<&TValores::AliquotaCsll>},
              {.Chave = "AliquotaCpp", .Tag = "AliquotaCpp", .Numero = kValores<&TValores::AliquotaCpp>},
              {.Chave = "ValorIr", .Tag = "ValorIr", .Numero = kValores<&TValores::ValorIr>},
              {.Chave = "ValorInss", .Tag = "ValorInss", .Numero = kValores<&TValores::ValorInss>},
              {.Chave = "ValorPis", .Tag = "ValorPis", .Numero = kValores<&TValores::ValorPis>},
              {.Chave = "ValorCofins", .Tag = "ValorCofins", .Numero = kValores<&TValores::ValorCofins>},
              {.Chave = "ValorCsll", .Tag = "ValorCsll", .Numero = kValores<&TValores::ValorCsll>},
              {.Chave = "ValorCpp", .Tag = "ValorCpp", .Numero = kValores<&TValores::ValorCpp>},
              // The service's values start as the municipality's; the declaration's "ValorServicos"
              // replaces the net value as the services' value later when present and not 0.
              {.Chave = "Servico", .Ler = [](TLeitorV2& l, TNode) {
                 const TValoresNfse& valores = l.NFSe->ValoresNfse;
                 TValores& v = l.NFSe->Servico.Valores;
                 v.BaseCalculo = valores.BaseCalculo;
                 v.Aliquota = valores.Aliquota;
                 v.ValorIss = valores.ValorIss;
                 v.ValorLiquidoNfse = valores.ValorLiquidoNfse;
                 v.ValorServicos = valores.ValorLiquidoNfse;
               }},
          }),
      .CamposValores = TCampos(
          "Valores",
          {
              {.Chave = "ValorServicos", .Tag = "ValorServicos", .Numero = kValores<&TValores::ValorServicos>},
              // Without a services' value, the net value the NFS-e level gave.
              {.Chave = "ValorServicosDoLiquido", .Ler = [](TLeitorV2& l, TNode) {
                 TValores& v = l.NFSe->Servico.Valores;
                 if (v.ValorServicos == 0) v.ValorServicos = v.ValorLiquidoNfse;
               }},
              {.Chave = "ValorDeducoes", .Tag = "ValorDeducoes", .Numero = kValores<&TValores::ValorDeducoes>},
              // Each federal tax's rate and value only while 0: what the NFS-e level read first stands.
              {.Chave = "AliquotaPis", .Tag = "AliquotaPis", .Ocorrencia = TOcorrenciaLida::SeVazio,
               .Numero = kValores<&TValores::AliquotaPis>},
              {.Chave = "RetidoPis", .Ler = [](TLeitorV2& l, TNode g) { LerSimNaoDosValores<&TValores::RetidoPis>(l, g, "RetidoPis"); }},
              {.Chave = "ValorPis", .Tag = "ValorPis", .Ocorrencia = TOcorrenciaLida::SeVazio,
               .Numero = kValores<&TValores::ValorPis>},
              {.Chave = "AliquotaCofins", .Tag = "AliquotaCofins", .Ocorrencia = TOcorrenciaLida::SeVazio,
               .Numero = kValores<&TValores::AliquotaCofins>},
              {.Chave = "RetidoCofins",
               .Ler = [](TLeitorV2& l, TNode g) { LerSimNaoDosValores<&TValores::RetidoCofins>(l, g, "RetidoCofins"); }},
              {.Chave = "ValorCofins", .Tag = "ValorCofins", .Ocorrencia = TOcorrenciaLida::SeVazio,
               .Numero = kValores<&TValores::ValorCofins>},
              {.Chave = "AliquotaInss", .Tag = "AliquotaInss", .Ocorrencia = TOcorrenciaLida::SeVazio,
               .Numero = kValores<&TValores::AliquotaInss>},
              {.Chave = "RetidoInss", .Ler = [](TLeitorV2& l, TNode g) { LerSimNaoDosValores<&TValores::RetidoInss>(l, g, "RetidoInss"); }},
              {.Chave = "ValorInss", .Tag = "ValorInss", .Ocorrencia = TOcorrenciaLida::SeVazio,
               .Numero = kValores<&TValores::ValorInss>},
              {.Chave = "AliquotaIr", .Tag = "AliquotaIr", .Ocorrencia = TOcorrenciaLida::SeVazio,
               .Numero = kValores<&TValores::AliquotaIr>},
              {.Chave = "RetidoIr", .Ler = [](TLeitorV2& l, TNode g) { LerSimNaoDosValores<&TValores::RetidoIr>(l, g, "RetidoIr"); }},
              {.Chave = "ValorIr", .Tag = "ValorIr", .Ocorrencia = TOcorrenciaLida::SeVazio,
               .Numero = kValores<&TValores::ValorIr>},
              {.Chave = "AliquotaCsll", .Tag = "AliquotaCsll", .Ocorrencia = TOcorrenciaLida::SeVazio,
               .Numero = kValores<&TValores::AliquotaCsll>},
              {.Chave = "RetidoCsll", .Ler = [](TLeitorV2& l, TNode g) { LerSimNaoDosValores<&TValores::RetidoCsll>(l, g, "RetidoCsll"); }},
              {.Chave = "ValorCsll", .Tag = "ValorCsll", .Ocorrencia = TOcorrenciaLida::SeVazio,
               .Numero = kValores<&TValores::ValorCsll>},
              {.Chave = "ValorIss", .Tag = "ValorIss", .Ocorrencia = TOcorrenciaLida::SeVazio,
               .Numero = kValores<&TValores::ValorIss>},
              {.Chave = "AliquotaCpp", .Tag = "AliquotaCpp", .Ocorrencia = TOcorrenciaLida::SeVazio,
               .Numero = kValores<&TValores::AliquotaCpp>},
              {.Chave = "RetidoCpp", .Ler = [](TLeitorV2& l, TNode g) { LerSimNaoDosValores<&TValores::RetidoCpp>(l, g, "RetidoCpp"); }},
              {.Chave = "ValorCpp", .Tag = "ValorCpp", .Ocorrencia = TOcorrenciaLida::SeVazio,
               .Numero = kValores<&TValores::ValorCpp>},
              {.Chave = "OutrasRetencoes", .Tag = "OutrasRetencoes", .Numero = kValores<&TValores::OutrasRetencoes>},
              {.Chave = "ValorTotTributos", .Tag = "ValorTotTributos", .Numero = kValores<&TValores::ValorTotalTributos>},
              // The base and the net value only when the NFS-e level gave none, into both places.
              {.Chave = "BaseCalculo", .Ler = [](TLeitorV2& l, TNode g) {
                 TValores& v = l.NFSe->Servico.Valores;
                 if (l.NFSe->ValoresNfse.BaseCalculo == 0) l.NFSe->ValoresNfse.BaseCalculo = v.BaseCalculo = l.Decimal(g, "BaseCalculo");
               }},
              {.Chave = "ValorIssNfse", .Ler = [](TLeitorV2& l, TNode) {
                 if (l.NFSe->ValoresNfse.ValorIss == 0) l.NFSe->ValoresNfse.ValorIss = l.NFSe->Servico.Valores.ValorIss;
               }},
              {.Chave = "Aliquota", .Tag = "Aliquota", .Tipo = TOrvoTipoCampo::tcDe4, .Ocorrencia = TOcorrenciaLida::SeVazio,
               .Numero = kValores<&TValores::Aliquota>},
              {.Chave = "AliquotaPercentual", .Ler = [](TLeitorV2& l, TNode) {
                 TValores& v = l.NFSe->Servico.Valores;
                 v.Aliquota = AliquotaParaPercentual(v.Aliquota);
               }},
              {.Chave = "ValorLiquidoNfse", .Ler = [](TLeitorV2& l, TNode g) {
                 TValores& v = l.NFSe->Servico.Valores;
                 if (l.NFSe->ValoresNfse.ValorLiquidoNfse == 0)
                   l.NFSe->ValoresNfse.ValorLiquidoNfse = v.ValorLiquidoNfse = l.Decimal(g, "ValorLiquidoNfse");
               }},
              {.Chave = "DescontoCondicionado", .Tag = "DescontoCondicionado", .Numero = kValores<&TValores::DescontoCondicionado>},
              {.Chave = "DescontoIncondicionado", .Tag = "DescontoIncondicionado",
               .Numero = kValores<&TValores::DescontoIncondicionado>},
              {.Chave = "IssRetido", .Ler = [](TLeitorV2& l, TNode g) {
                 TValores& v = l.NFSe->Servico.Valores;
                 if (v.IssRetido == TnfseSituacaoTributaria::stNenhum)
                   v.IssRetido = l.LerCodigoDoProvedor(g, "IssRetido", &IOrvoNFSeXProvider::StrToSituacaoTributaria);
               }},
              {.Chave = "ValorTTS", .Tag = "ValorTTS", .Ocorrencia = TOcorrenciaLida::SeVazio,
               .Numero = kValores<&TValores::ValorTaxaTurismo>},
          }),
      .CamposIdentificacaoPrestador = TCampos(
          "IdentificacaoPrestador",
          {
              // The CNPJ, or the document of a "CpfCnpj" group without one.
              {.Chave = "Cnpj", .Tag = "Cnpj",
               .Texto = &CampoDaNota<&TNFSe::Prestador, &TDadosPrestador::IdentificacaoPrestador, &TIdentificacao::CpfCnpj>},
              {.Chave = "CpfCnpj", .Ler = [](TLeitorV2& l, TNode g) {
                 std::string& documento = l.NFSe->Prestador.IdentificacaoPrestador.CpfCnpj;
                 if (documento.empty()) documento = l.CpfCnpjDoGrupo(g);
               }},
              {.Chave = "InscricaoMunicipal", .Tag = "InscricaoMunicipal",
               .Texto = &CampoDaNota<&TNFSe::Prestador, &TDadosPrestador::IdentificacaoPrestador,
                                     &TIdentificacao::InscricaoMunicipal>},
              {.Chave = "RazaoSocial", .Tag = "RazaoSocial", .Ocorrencia = TOcorrenciaLida::SeVazio,
               .Tratamento = TTratamentoTexto::SemAmp, .Texto = &CampoDaNota<&TNFSe::Prestador, &TDadosPrestador::RazaoSocial>},
          }),
      .CamposEnderecoPrestador = TCampos("Endereco", CamposDeEndereco<&TNFSe::Prestador, &TDadosPrestador::Endereco>()),
      .CamposEnderecoTomador = TCampos("Endereco", CamposDeEndereco<&TNFSe::Tomador, &TDadosTomador::Endereco>()),
      .CamposEnderecoExteriorTomador = TCampos(
          "EnderecoExterior",
          {
              {.Chave = "EnderecoCompletoExterior", .Tag = "EnderecoCompletoExterior", .Ocorrencia = TOcorrenciaLida::SeLido,
               .Texto = &CampoDaNota<&TNFSe::Tomador, &TDadosTomador::Endereco, &TEndereco::Endereco>},
              {.Chave = "CodigoPais", .Tag = "CodigoPais",
               .Inteiro = &CampoDaNota<&TNFSe::Tomador, &TDadosTomador::Endereco, &TEndereco::CodigoPais>},
              // A country other than Brazil: the state "EX".
              {.Chave = "Uf", .Ler = [](TLeitorV2& l, TNode) {
                 TEndereco& e = l.NFSe->Tomador.Endereco;
                 if (e.CodigoPais > 0 && e.CodigoPais != kPaisBrasilBacen) e.UF = "EX";
               }},
          }),
      .CamposTomador = TCampos(
          "TomadorServico",
          {
              {.Chave = "RazaoSocial", .Tag = "RazaoSocial", .Tratamento = TTratamentoTexto::SemAmp,
               .Texto = &CampoDaNota<&TNFSe::Tomador, &TDadosTomador::RazaoSocial>},
              {.Chave = "NifTomador", .Tag = "NifTomador",
               .Texto = &CampoDaNota<&TNFSe::Tomador, &TDadosTomador::IdentificacaoTomador, &TIdentificacao::Nif>},
              {.Chave = "IdentificacaoTomador", .Ler = [](TLeitorV2& l, TNode g) { l.CamposIdentificacaoTomador.LerGrupo(l, g); }},
              {.Chave = "Endereco", .Ler = [](TLeitorV2& l, TNode g) { l.ExtrairEnderecoTomador(g); }},
              {.Chave = "Contato", .Ler = [](TLeitorV2& l, TNode g) { l.ExtrairContatoTomador(g); }},
          },
          "Tomador"),
      .CamposIdentificacaoTomador = TCampos(
          "IdentificacaoTomador",
          {
              {.Chave = "CpfCnpj", .Ler = [](TLeitorV2& l, TNode g) {
                 if (l.Filho(g, "CpfCnpj")) l.NFSe->Tomador.IdentificacaoTomador.CpfCnpj = l.CpfCnpjDoGrupo(g);
               }},
              {.Chave = "InscricaoMunicipal", .Tag = "InscricaoMunicipal",
               .Texto = &CampoDaNota<&TNFSe::Tomador, &TDadosTomador::IdentificacaoTomador, &TIdentificacao::InscricaoMunicipal>},
              {.Chave = "InscricaoEstadual", .Tag = "InscricaoEstadual",
               .Texto = &CampoDaNota<&TNFSe::Tomador, &TDadosTomador::IdentificacaoTomador, &TIdentificacao::InscricaoEstadual>},
              {.Chave = "RazaoSocial", .Tag = "RazaoSocial", .Ocorrencia = TOcorrenciaLida::SeVazio,
               .Tratamento = TTratamentoTexto::SemAmp, .Texto = &CampoDaNota<&TNFSe::Tomador, &TDadosTomador::RazaoSocial>},
              // Layouts that nest address and contact in the identification.
              {.Chave = "Endereco", .Ler = [](TLeitorV2& l, TNode g) { l.ExtrairEnderecoTomador(g); }},
              {.Chave = "Contato", .Ler = [](TLeitorV2& l, TNode g) { l.ExtrairContatoTomador(g); }},
          }),
      .CamposIntermediario = TCampos(
          "Intermediario",
          {
              {.Chave = "IdentificacaoIntermediario",
               .Ler = [](TLeitorV2& l, TNode g) { l.CamposIdentificacaoIntermediario.LerGrupo(l, g); }},
              {.Chave = "RazaoSocial", .Tag = "RazaoSocial", .Texto = &CampoDaNota<&TNFSe::Intermediario, &TDadosIntermediario::RazaoSocial>},
              {.Chave = "CodigoMunicipio", .Tag = "CodigoMunicipio",
               .Texto = &CampoDaNota<&TNFSe::Intermediario, &TDadosIntermediario::CodigoMunicipio>},
          }),
      .CamposIdentificacaoIntermediario = TCampos(
          "IdentificacaoIntermediario",
          {
              {.Chave = "CpfCnpj", .Ler = [](TLeitorV2& l, TNode g) {
                 if (l.Filho(g, "CpfCnpj")) l.NFSe->Intermediario.Identificacao.CpfCnpj = l.CpfCnpjDoGrupo(g);
               }},
              {.Chave = "InscricaoMunicipal", .Tag = "InscricaoMunicipal",
               .Texto = &CampoDaNota<&TNFSe::Intermediario, &TDadosIntermediario::Identificacao, &TIdentificacao::InscricaoMunicipal>},
          }),
  };
  return kCampos;
}

TNFSeR_ABRASFv2::TNFSeR_ABRASFv2(IOrvoNFSeXProvider& AOwner)
    : TNFSeR_ABRASF(AOwner), TCamposAbrasf2(CamposDoModelo()), SecoesIni(SecoesDoModelo()) {
  // The cancelled note's document: the CNPJ, or the document of a "CpfCnpj" group without one.
  CamposIdentificacaoNfseCancelada.InserirApos(
      "Cnpj", {.Chave = "CpfCnpj", .Ler = [](TNFSeR_ABRASF& l, TNode g) {
                 std::string& cnpj = l.NFSe->NfseCancelamento.Pedido.IdentificacaoNfse.Cnpj;
                 if (cnpj.empty()) cnpj = l.CpfCnpjDoGrupo(g);
               }});
}

// ---- Document --------------------------------------------------------------------------------

bool TNFSeR_ABRASFv2::LerXml() {
  TNode raiz = AbrirXml();
  return FecharXml(tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz));
}

bool TNFSeR_ABRASFv2::LerXmlNfse(TNode ANode) { return LerXmlNfseNoInvolucro(ANode, InvolucroDaNfse); }

bool TNFSeR_ABRASFv2::LerXmlNfseNoInvolucro(TNode ANode, std::string_view AInvolucro) {
  if (!ANode) return true;
  TNode involucro = AInvolucro.empty() ? nullptr : Filho(ANode, AInvolucro);
  TNode grupo = Filho(involucro ? involucro : ANode, "Nfse");
  ExtrairInfNfse(grupo ? grupo : ANode);
  ExtrairNfseCancelamento(ANode);
  ExtrairNfseSubstituicao(ANode);
  LerCampoLink();
  return true;
}

bool TNFSeR_ABRASFv2::LerXmlRps(TNode ANode) {
  if (!ANode) return true;
  // Not read yet: "Valores" and "Servico" take the retained flag only in this state.
  NFSe->Servico.Valores.IssRetido = TnfseSituacaoTributaria::stNenhum;
  ExtrairInfDeclaracaoPrestacaoServico(ANode);
  return true;
}

// ---- NFS-e data ----------------------------------------------------------------------------------

void TNFSeR_ABRASFv2::ExtrairInfNfse(TNode ANode) { CamposNfse.Ler(*this, ANode); }

void TNFSeR_ABRASFv2::ExtrairValoresNfse(TNode ANode) { CamposValoresNfse.LerGrupo(*this, ANode); }

void TNFSeR_ABRASFv2::ExtrairDeclaracaoPrestacaoServico(TNode ANode) {
  TNode declaracao = Filho(ANode, "DeclaracaoPrestacaoServico");
  if (!declaracao) declaracao = Filho(ANode, "Rps");
  if (declaracao) ExtrairInfDeclaracaoPrestacaoServico(declaracao);
}

// ---- Declaration and RPS ----------------------------------------------------------------------

void TNFSeR_ABRASFv2::ExtrairInfDeclaracaoPrestacaoServico(TNode ANode) {
  if (!ANode) return;
  TNode decl = Filho(ANode, "InfDeclaracaoPrestacaoServico");
  CamposDeclaracao.Ler(*this, decl ? decl : ANode);
}

void TNFSeR_ABRASFv2::ExtrairRps(TNode ANode) {
  if (!ANode) return;
  TNode rps = Filho(ANode, "Rps");
  CamposRps.Ler(*this, rps ? rps : ANode);
}

// ---- Parties ---------------------------------------------------------------------------------------

void TNFSeR_ABRASFv2::ExtrairPrestador(TNode ANode) {
  TNode prestador = Filho(ANode, "Prestador");
  if (prestador) ExtrairIdentificacaoPrestador(prestador);
}

void TNFSeR_ABRASFv2::ExtrairIdentificacaoPrestador(TNode ANode) {
  if (!ANode) return;
  TNode id = Filho(ANode, "IdentificacaoPrestador");
  CamposIdentificacaoPrestador.Ler(*this, id ? id : ANode);
}

void TNFSeR_ABRASFv2::ExtrairPrestadorServico(TNode ANode) { CamposPrestadorServico.LerGrupo(*this, ANode); }

void TNFSeR_ABRASFv2::ExtrairEnderecoPrestador(TNode ANode, std::string_view AEndereco) {
  if (TNode endereco = Filho(ANode, AEndereco)) CamposEnderecoPrestador.Ler(*this, endereco);
}

void TNFSeR_ABRASFv2::ExtrairTomador(TNode ANode) { CamposTomador.LerGrupo(*this, ANode); }

void TNFSeR_ABRASFv2::ExtrairIdentificacaoTomador(TNode ANode) { CamposIdentificacaoTomador.LerGrupo(*this, ANode); }

void TNFSeR_ABRASFv2::ExtrairEnderecoTomador(TNode ANode) {
  CamposEnderecoTomador.LerGrupo(*this, ANode);
  CamposEnderecoExteriorTomador.LerGrupo(*this, ANode);
}

void TNFSeR_ABRASFv2::ExtrairIntermediario(TNode ANode) { CamposIntermediario.LerGrupo(*this, ANode); }

void TNFSeR_ABRASFv2::ExtrairIdentificacaoIntermediario(TNode ANode) {
  CamposIdentificacaoIntermediario.LerGrupo(*this, ANode);
}

void TNFSeR_ABRASFv2::ExtrairConstrucaoCivil(TNode ANode) { LerConstrucaoCivil(ANode); }

// ---- Service and values ------------------------------------------------------------------------

void TNFSeR_ABRASFv2::ExtrairServico(TNode ANode) {
  TNode s = Filho(ANode, "Servico");
  if (!s) return;
  if (TNode dados = Filho(s, "tcDadosServico")) s = dados;
  CamposServico.Ler(*this, s);
}

void TNFSeR_ABRASFv2::ExtrairValores(TNode ANode) { CamposValores.LerGrupo(*this, ANode); }

void TNFSeR_ABRASFv2::ExtrairListaServicos(TNode ANode) {
  if (TNode lista = Filho(ANode, "ListaServicos")) ExtrairItemServico(lista);
}

void TNFSeR_ABRASFv2::ExtrairItemServico(TNode ANode) {
  if (!ANode) return;
  TDadosServico& servico = NFSe->Servico;
  for (TNode s : ANode->Childrens().FindAllAnyNs("Servico")) {
    TItemServicoCollectionItem& item = *servico.ItemServico.New();
    item.Quantidade = 1;
    if (TNode valores = Filho(s, "Valores")) {
      item.ValorUnitario = Decimal(valores, "ValorServicos");
      item.ValorDeducoes = Decimal(valores, "ValorDeducoes");
      item.ValorISS = Decimal(valores, "ValorIss");
      item.Aliquota = AliquotaParaPercentual(Aliquota(valores, "Aliquota"));
      item.BaseCalculo = Decimal(valores, "BaseCalculo");
    }
    item.ValorTotal = item.Quantidade * item.ValorUnitario;
    item.ItemListaServico = PadronizarItemServico(Texto(s, "ItemListaServico"));
    item.CodigoCnae = Texto(s, "CodigoCnae");
    item.Descricao = TextoComQuebras(s, "Discriminacao");

    // The note's service takes these from each listed service: the last one wins.
    servico.xItemListaServico = BuscarDescricaoServico(servico.ItemListaServico);
    servico.CodigoTributacaoMunicipio = Texto(s, "CodigoTributacaoMunicipio");
    servico.CodigoServicoNacional = Texto(s, "CodigoServicoNacional");
    servico.CodigoNBS = Texto(s, "CodigoNbs");
    servico.CodigoMunicipio = Texto(s, "CodigoMunicipio");
    servico.CodigoPais = Inteiro(s, "CodigoPais");
    servico.ExigibilidadeISS = LerCodigoDoProvedor(s, "ExigibilidadeISS", &IOrvoNFSeXProvider::StrToExigibilidadeISS);
    servico.MunicipioIncidencia = Inteiro(s, "MunicipioIncidencia");
    servico.NumeroProcesso = Texto(s, "NumeroProcesso");
    servico.InfAdicional = Texto(s, "InfAdicional");
    servico.Valores.IssRetido = LerCodigoDoProvedor(s, "IssRetido", &IOrvoNFSeXProvider::StrToSituacaoTributaria);
    CalcularValoresDerivados(false);
  }
}

void TNFSeR_ABRASFv2::CalcularValoresDerivados(bool AComTaxaTurismo) {
  TValores& v = NFSe->Servico.Valores;
  if (v.IssRetido == TnfseSituacaoTributaria::stRetencao) {
    v.ValorIssRetido = v.ValorIss;
    v.ValorIss = 0;
  } else {
    v.ValorIssRetido = 0;
  }
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll + v.ValorCpp;
  const double liquido = v.ValorServicos - v.RetencoesFederais - v.OutrasRetencoes - v.ValorIssRetido -
                         v.DescontoIncondicionado - v.DescontoCondicionado;
  // A smaller non-zero net value that came in the document stays.
  if (v.ValorLiquidoNfse == 0 || v.ValorLiquidoNfse > liquido) v.ValorLiquidoNfse = liquido;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  if (AComTaxaTurismo) v.ValorTotalNotaFiscal += v.ValorTaxaTurismo;
}

// ---- Cancellation and substitution ------------------------------------------------------------

void TNFSeR_ABRASFv2::ExtrairNfseCancelamento(TNode ANode) {
  if (TNode cancelamento = Filho(ANode, "NfseCancelamento")) ExtrairConfirmacaoCancelamento(cancelamento);
}

void TNFSeR_ABRASFv2::ExtrairConfirmacaoCancelamento(TNode ANode) {
  if (TNode confirmacao = Filho(ANode, "Confirmacao")) CamposConfirmacaoCancelamento.Ler(*this, confirmacao);
}

void TNFSeR_ABRASFv2::ExtrairPedidoCancelamento(TNode ANode) {
  if (TNode pedido = Filho(ANode, "Pedido")) ExtrairInfPedidoCancelamento(pedido);
}

void TNFSeR_ABRASFv2::ExtrairInfPedidoCancelamento(TNode ANode) {
  CamposInfPedidoCancelamento.LerGrupo(*this, ANode);
}

void TNFSeR_ABRASFv2::ExtrairIdentificacaoNfse(TNode ANode) {
  CamposIdentificacaoNfseCancelada.LerGrupo(*this, ANode);
}

void TNFSeR_ABRASFv2::ExtrairInfConfirmacaoCancelamento(TNode ANode) {
  NFSe->SituacaoNfse = TStatusNFSe::snNormal;
  if (TNode inf = Filho(ANode, "InfConfirmacaoCancelamento")) CamposInfConfirmacaoCancelamento.Ler(*this, inf);
}

}  // namespace orvo::nfse
