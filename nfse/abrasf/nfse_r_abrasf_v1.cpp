// nfse/abrasf/nfse_r_abrasf_v1.cpp — reading ABRASF 1.00 documents: the returned NFS-e with its
// values, parties, cancellation and substitution, and the RPS.
#include "nfse/abrasf/nfse_r_abrasf_v1.h"

#include "dfe/xml/campos_da_leitura.h"
#include "foundation/util_strings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

namespace {
using TLeitorV1 = TNFSeR_ABRASFv1;
using TNode = TLeitorV1::TNode;
using TCampoV1 = TLeitorV1::TCampo;
using dfe::TOrvoTipoCampo;

template <auto... AMembros>
constexpr auto kValores = &CampoDaNota<&TNFSe::Servico, &TDadosServico::Valores, AMembros...>;

// The nature of the operation, the special regime, the Simples Nacional and cultural incentive
// flags, as the RPS and the NFS-e body both carry them.
void LerNaturezaOperacao(TLeitorV1& l, TNode g) {
  l.NFSe->NaturezaOperacao = StrParaNaturezaOperacao(l.Texto(g, "NaturezaOperacao"));
}
void LerRegimeEspecialTributacao(TLeitorV1& l, TNode g) {
  l.NFSe->RegimeEspecialTributacao =
      l.LerCodigoDoProvedor(g, "RegimeEspecialTributacao", &IOrvoNFSeXProvider::StrToRegimeEspecialTributacao);
}
void LerOptanteSimplesNacional(TLeitorV1& l, TNode g) {
  l.NFSe->OptanteSimplesNacional = l.LerCodigoDoProvedor(g, "OptanteSimplesNacional", &IOrvoNFSeXProvider::StrToSimNao);
}
void LerIncentivadorCultural(TLeitorV1& l, TNode g) {
  l.NFSe->IncentivadorCultural = l.LerCodigoDoProvedor(g, "IncentivadorCultural", &IOrvoNFSeXProvider::StrToSimNao);
}

// The fields of an address element of the party AParte (its member AEndereco), the country too
// when AComPais; the municipality's name, and its state when none came, from the table.
template <auto AParte, auto AEndereco, bool AComPais>
std::span<const TCampoV1> CamposDeEndereco() {
  static const TCampoV1 kCampos[] = {
      {.Chave = "Endereco", .Tag = "Endereco", .TagAlternativa = "EnderecoDescricao",
       .Texto = &CampoDaNota<AParte, AEndereco, &TEndereco::Endereco>},
      {.Chave = "Numero", .Tag = "Numero", .Texto = &CampoDaNota<AParte, AEndereco, &TEndereco::Numero>},
      {.Chave = "Complemento", .Tag = "Complemento", .Texto = &CampoDaNota<AParte, AEndereco, &TEndereco::Complemento>},
      {.Chave = "Bairro", .Tag = "Bairro", .Texto = &CampoDaNota<AParte, AEndereco, &TEndereco::Bairro>},
      {.Chave = "CodigoMunicipio", .Tag = "CodigoMunicipio", .TagAlternativa = "Cidade",
       .Texto = &CampoDaNota<AParte, AEndereco, &TEndereco::CodigoMunicipio>},
      {.Chave = "Uf", .Tag = "Uf", .TagAlternativa = "Estado", .Texto = &CampoDaNota<AParte, AEndereco, &TEndereco::UF>},
      {.Chave = "xMunicipio", .Ler = [](TLeitorV1& l, TNode g) {
         TEndereco& e = CampoDaNota<AParte, AEndereco>(*l.NFSe);
         std::string uf;
         l.LerMunicipioIbge(l.CodigoDoMunicipioEstrito(g, "CodigoMunicipio", "Cidade", e.CodigoMunicipio), uf, e.xMunicipio);
         if (e.UF.empty()) e.UF = uf;
       }},
      {.Chave = "Cep", .Tag = "Cep", .Texto = &CampoDaNota<AParte, AEndereco, &TEndereco::CEP>},
      {.Chave = "CodigoPais", .Tag = "CodigoPais", .Inteiro = &CampoDaNota<AParte, AEndereco, &TEndereco::CodigoPais>},
  };
  // The country is the table's last field.
  return std::span<const TCampoV1>(kCampos, AComPais ? std::size(kCampos) : std::size(kCampos) - 1);
}


}  // namespace

const TCamposAbrasf1& TNFSeR_ABRASFv1::CamposDoModelo() {
  static const TCamposAbrasf1 kCampos{
      .CamposInfRps = TCampos(
          "InfRps",
          {
              {.Chave = "IdentificacaoRps", .Ler = [](TLeitorV1& l, TNode g) { l.ExtrairIdentificacaoRps(g); }},
              {.Chave = "DataEmissao", .Tag = "DataEmissao", .Tipo = TOrvoTipoCampo::tcDatHor,
               .Data = &CampoDaNota<&TNFSe::DataEmissao>},
              {.Chave = "NaturezaOperacao", .Ler = &LerNaturezaOperacao},
              {.Chave = "RegimeEspecialTributacao", .Ler = &LerRegimeEspecialTributacao},
              {.Chave = "OptanteSimplesNacional", .Ler = &LerOptanteSimplesNacional},
              {.Chave = "IncentivadorCultural", .Ler = &LerIncentivadorCultural},
              {.Chave = "Status", .Ler = [](TLeitorV1& l, TNode g) {
                 l.NFSe->StatusRps = l.LerCodigoDoProvedor(g, "Status", &IOrvoNFSeXProvider::StrToStatusRPS);
               }},
              {.Chave = "RpsSubstituido", .Ler = [](TLeitorV1& l, TNode g) { l.ExtrairRpsSubstituido(g); }},
              {.Chave = "Servico", .Ler = [](TLeitorV1& l, TNode g) { l.ExtrairServico(g); }},
              {.Chave = "Prestador", .Ler = [](TLeitorV1& l, TNode g) { l.ExtrairPrestador(g); }},
              {.Chave = "TomadorServico", .Ler = [](TLeitorV1& l, TNode g) { l.ExtrairTomadorServico(g); }},
              {.Chave = "IntermediarioServico", .Ler = [](TLeitorV1& l, TNode g) { l.ExtrairIntermediarioServico(g); }},
              {.Chave = "ConstrucaoCivil", .Ler = [](TLeitorV1& l, TNode g) { l.ExtrairConstrucaoCivil(g); }},
              {.Chave = "Evento", .Ler = [](TLeitorV1& l, TNode g) { l.ExtrairEvento(g); }},
              {.Chave = "CondicaoPagamento", .Ler = [](TLeitorV1& l, TNode g) { l.ExtrairCondicaoPagamento(g); }},
              {.Chave = "Destinatario", .Ler = [](TLeitorV1& l, TNode g) { l.ExtrairDestinatario(g); }},
          }),
      .CamposInfNfse = TCampos(
          "InfNfse",
          {
              {.Chave = "Id", .Ler = [](TLeitorV1& l, TNode g) { l.NFSe->infNFSe.ID = l.IdentificadorDe(g); }},
              {.Chave = "Numero", .Tag = "Numero", .Texto = &CampoDaNota<&TNFSe::Numero>},
              {.Chave = "LinkVisualizacaoNfse", .Tag = "LinkVisualizacaoNfse", .TagAlternativa = "LinkPdf",
               .Tratamento = TTratamentoTexto::SemAmp, .Texto = &CampoDaNota<&TNFSe::Link>},
              {.Chave = "CodigoVerificacao", .Tag = "CodigoVerificacao", .Texto = &CampoDaNota<&TNFSe::CodigoVerificacao>},
              {.Chave = "DataEmissao", .Tag = "DataEmissao", .Tipo = TOrvoTipoCampo::tcDatHor,
               .Data = &CampoDaNota<&TNFSe::DataEmissao>},
              {.Chave = "IdentificacaoRps", .Ler = [](TLeitorV1& l, TNode g) { l.ExtrairIdentificacaoRps(g); }},
              {.Chave = "Corpo", .Ler = [](TLeitorV1& l, TNode g) { l.CamposCorpoNfse.Ler(l, g); }},
          }),
      .CamposCorpoNfse = TCampos(
          "InfNfse",
          {
              {.Chave = "DataEmissaoRps", .Tag = "DataEmissaoRps", .Tipo = TOrvoTipoCampo::tcDatHor,
               .Data = &CampoDaNota<&TNFSe::DataEmissaoRps>},
              {.Chave = "NaturezaOperacao", .Ler = &LerNaturezaOperacao},
              {.Chave = "RegimeEspecialTributacao", .Ler = &LerRegimeEspecialTributacao},
              {.Chave = "OptanteSimplesNacional", .Ler = &LerOptanteSimplesNacional},
              {.Chave = "IncentivadorCultural", .Ler = &LerIncentivadorCultural},
              {.Chave = "Competencia", .Tag = "Competencia", .Tipo = TOrvoTipoCampo::tcDat,
               .Data = &CampoDaNota<&TNFSe::Competencia>},
              {.Chave = "NfseSubstituida", .Tag = "NfseSubstituida", .Texto = &CampoDaNota<&TNFSe::NfseSubstituida>},
              {.Chave = "OutrasInformacoes", .Tag = "OutrasInformacoes", .Tratamento = TTratamentoTexto::Quebras,
               .Texto = &CampoDaNota<&TNFSe::OutrasInformacoes>},
              {.Chave = "Servico", .Ler = [](TLeitorV1& l, TNode g) { l.ExtrairServico(g); }},
              {.Chave = "ValorCredito", .Tag = "ValorCredito", .Numero = &CampoDaNota<&TNFSe::ValorCredito>},
              {.Chave = "PrestadorServico", .Ler = [](TLeitorV1& l, TNode g) { l.ExtrairPrestadorServico(g); }},
              {.Chave = "TomadorServico", .Ler = [](TLeitorV1& l, TNode g) { l.ExtrairTomadorServico(g); }},
              {.Chave = "IntermediarioServico", .Ler = [](TLeitorV1& l, TNode g) { l.ExtrairIntermediarioServico(g); }},
              {.Chave = "OrgaoGerador", .Ler = [](TLeitorV1& l, TNode g) { l.ExtrairOrgaoGerador(g); }},
              {.Chave = "ConstrucaoCivil", .Ler = [](TLeitorV1& l, TNode g) { l.ExtrairConstrucaoCivil(g); }},
          }),
      .CamposServico = TCampos(
          "Servico",
          {
              {.Chave = "Valores", .Ler = [](TLeitorV1& l, TNode g) { l.ExtrairValores(g); }},
              {.Chave = "ItemListaServico", .Ler = [](TLeitorV1& l, TNode g) {
                 TDadosServico& servico = l.NFSe->Servico;
                 servico.ItemListaServico = l.PadronizarItemServico(l.Texto(g, "ItemListaServico"));
                 servico.xItemListaServico = l.BuscarDescricaoServico(servico.ItemListaServico);
               }},
              {.Chave = "CodigoCnae", .Tag = "CodigoCnae", .Texto = &CampoDaNota<&TNFSe::Servico, &TDadosServico::CodigoCnae>},
              {.Chave = "CodigoTributacaoMunicipio", .Tag = "CodigoTributacaoMunicipio",
               .Texto = &CampoDaNota<&TNFSe::Servico, &TDadosServico::CodigoTributacaoMunicipio>},
              {.Chave = "Discriminacao", .Tag = "Discriminacao", .Tratamento = TTratamentoTexto::Quebras,
               .Texto = &CampoDaNota<&TNFSe::Servico, &TDadosServico::Discriminacao>},
              {.Chave = "CodigoMunicipio", .Tag = "CodigoMunicipio", .TagAlternativa = "MunicipioPrestacaoServico",
               .Texto = &CampoDaNota<&TNFSe::Servico, &TDadosServico::CodigoMunicipio>},
              // The place of the service is also where the tax is due; its "Nome/UF" from the table.
              // A municipality code that is no number stops the reading.
              {.Chave = "MunicipioIncidencia", .Ler = [](TLeitorV1& l, TNode g) {
                 TDadosServico& servico = l.NFSe->Servico;
                 servico.MunicipioIncidencia = l.CodigoDoMunicipioEstrito(g, "CodigoMunicipio", "MunicipioPrestacaoServico",
                                                                         servico.CodigoMunicipio);
                 servico.MunicipioPrestacaoServico.clear();
                 servico.xMunicipioIncidencia.clear();
                 if (servico.MunicipioIncidencia > 0)
                   servico.MunicipioPrestacaoServico = servico.xMunicipioIncidencia =
                       l.NomeComUF(servico.MunicipioIncidencia);
               }},
              {.Chave = "InformacoesComplementares", .Tag = "InformacoesComplementares",
               .Tratamento = TTratamentoTexto::Quebras, .Texto = &CampoDaNota<&TNFSe::InformacoesComplementares>},
              {.Chave = "ItensServico", .Ler = [](TLeitorV1& l, TNode g) { l.ExtrairItensServico(g); }},
          }),
      .CamposValores = TCampos(
          "Valores",
          {
              {.Chave = "ValorServicos", .Tag = "ValorServicos", .Numero = kValores<&TValores::ValorServicos>},
              {.Chave = "ValorDeducoes", .Tag = "ValorDeducoes", .Numero = kValores<&TValores::ValorDeducoes>},
              {.Chave = "ValorPis", .Tag = "ValorPis", .Numero = kValores<&TValores::ValorPis>},
              {.Chave = "ValorCofins", .Tag = "ValorCofins", .Numero = kValores<&TValores::ValorCofins>},
              {.Chave = "ValorInss", .Tag = "ValorInss", .Numero = kValores<&TValores::ValorInss>},
              {.Chave = "ValorIr", .Tag = "ValorIr", .Numero = kValores<&TValores::ValorIr>},
              {.Chave = "ValorCsll", .Tag = "ValorCsll", .Numero = kValores<&TValores::ValorCsll>},
              {.Chave = "ValorIss", .Tag = "ValorIss", .Numero = kValores<&TValores::ValorIss>},
              {.Chave = "OutrasRetencoes", .Tag = "OutrasRetencoes", .Numero = kValores<&TValores::OutrasRetencoes>},
              {.Chave = "BaseCalculo", .Tag = "BaseCalculo", .Numero = kValores<&TValores::BaseCalculo>},
              {.Chave = "ValorLiquidoNfse", .Tag = "ValorLiquidoNfse", .Numero = kValores<&TValores::ValorLiquidoNfse>},
              {.Chave = "ValorIssRetido", .Tag = "ValorIssRetido", .Numero = kValores<&TValores::ValorIssRetido>},
              {.Chave = "DescontoCondicionado", .Tag = "DescontoCondicionado", .Numero = kValores<&TValores::DescontoCondicionado>},
              {.Chave = "DescontoIncondicionado", .Tag = "DescontoIncondicionado",
               .Numero = kValores<&TValores::DescontoIncondicionado>},
              {.Chave = "IssRetido", .Ler = [](TLeitorV1& l, TNode g) {
                 l.NFSe->Servico.Valores.IssRetido =
                     l.LerCodigoDoProvedor(g, "IssRetido", &IOrvoNFSeXProvider::StrToSituacaoTributaria);
               }},
              {.Chave = "Aliquota", .Tag = "Aliquota", .Tipo = TOrvoTipoCampo::tcDe4, .Numero = kValores<&TValores::Aliquota>},
              {.Chave = "AliquotaPercentual", .Ler = [](TLeitorV1& l, TNode) {
                 TValores& v = l.NFSe->Servico.Valores;
                 v.Aliquota = AliquotaParaPercentual(v.Aliquota);
               }},
              // Withholdings, retained ISS (the ISS when retained and none came), net value and total.
              {.Chave = "Totais", .Ler = [](TLeitorV1& l, TNode) {
                 TValores& v = l.NFSe->Servico.Valores;
                 v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
                 if (v.ValorIssRetido == 0)
                   v.ValorIssRetido = v.IssRetido == TnfseSituacaoTributaria::stRetencao ? v.ValorIss : 0;
                 // The net value is the note's own arithmetic, whatever the document says.
                 v.ValorLiquidoNfse = v.ValorServicos - v.RetencoesFederais - v.OutrasRetencoes - v.ValorIssRetido -
                                      v.DescontoIncondicionado - v.DescontoCondicionado;
                 v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
                 l.NFSe->TipoRecolhimento = l.Owner().SituacaoTributariaDescricao(v.IssRetido);
               }},
          }),
      .CamposIdentificacaoPrestador = TCampos(
          "IdentificacaoPrestador",
          {
              // The CNPJ, or the document of a "CpfCnpj" group without one.
              {.Chave = "Cnpj", .Ler = [](TLeitorV1& l, TNode g) {
                 TIdentificacao& ident = l.NFSe->Prestador.IdentificacaoPrestador;
                 ident.CpfCnpj = NumeroDoDocumento(l.Texto(g, "Cnpj"));
                 if (ident.CpfCnpj.empty()) ident.CpfCnpj = l.CpfCnpjDe(g);
               }},
              {.Chave = "InscricaoMunicipal", .Tag = "InscricaoMunicipal",
               .Texto = &CampoDaNota<&TNFSe::Prestador, &TDadosPrestador::IdentificacaoPrestador,
                                     &TIdentificacao::InscricaoMunicipal>},
          }),
      .CamposPrestadorServico = TCampos(
          "PrestadorServico",
          {
              {.Chave = "IdentificacaoPrestador", .Ler = [](TLeitorV1& l, TNode g) { l.ExtrairIdentificacaoPrestador(g); }},
              {.Chave = "RazaoSocial", .Tag = "RazaoSocial", .Tratamento = TTratamentoTexto::SemAmp,
               .Texto = &CampoDaNota<&TNFSe::Prestador, &TDadosPrestador::RazaoSocial>},
              {.Chave = "NomeFantasia", .Tag = "NomeFantasia",
               .Texto = &CampoDaNota<&TNFSe::Prestador, &TDadosPrestador::NomeFantasia>},
              {.Chave = "Endereco", .Ler = [](TLeitorV1& l, TNode g) { l.ExtrairEnderecoPrestador(g); }},
              {.Chave = "Contato", .Ler = [](TLeitorV1& l, TNode g) { l.ExtrairContatoPrestador(g); }},
          }),
      .CamposEnderecoPrestador = TCampos("Endereco", CamposDeEndereco<&TNFSe::Prestador, &TDadosPrestador::Endereco, true>()),
      .CamposEnderecoTomador = TCampos("Endereco", CamposDeEndereco<&TNFSe::Tomador, &TDadosTomador::Endereco, false>()),
      .CamposTomador = TCampos(
          "TomadorServico",
          {
              {.Chave = "IdentificacaoTomador", .Ler = [](TLeitorV1& l, TNode g) { l.ExtrairIdentificacaoTomador(g); }},
              {.Chave = "RazaoSocial", .Tag = "RazaoSocial", .Tratamento = TTratamentoTexto::SemAmp,
               .Texto = &CampoDaNota<&TNFSe::Tomador, &TDadosTomador::RazaoSocial>},
              {.Chave = "Endereco", .Ler = [](TLeitorV1& l, TNode g) { l.ExtrairEnderecoTomador(g); }},
              {.Chave = "Contato", .Ler = [](TLeitorV1& l, TNode g) { l.ExtrairContatoTomador(g); }},
          },
          "Tomador"),
      .CamposIdentificacaoTomador = TCampos(
          "IdentificacaoTomador",
          {
              {.Chave = "CpfCnpj", .Ler = [](TLeitorV1& l, TNode g) {
                 l.NFSe->Tomador.IdentificacaoTomador.CpfCnpj = l.CpfCnpjDe(g);
               }},
              {.Chave = "InscricaoMunicipal", .Tag = "InscricaoMunicipal",
               .Texto = &CampoDaNota<&TNFSe::Tomador, &TDadosTomador::IdentificacaoTomador, &TIdentificacao::InscricaoMunicipal>},
              {.Chave = "InscricaoEstadual", .Tag = "InscricaoEstadual",
               .Texto = &CampoDaNota<&TNFSe::Tomador, &TDadosTomador::IdentificacaoTomador, &TIdentificacao::InscricaoEstadual>},
          }),
      .CamposIntermediarioServico = TCampos(
          "IntermediarioServico",
          {
              {.Chave = "RazaoSocial", .Tag = "RazaoSocial", .Texto = &CampoDaNota<&TNFSe::Intermediario, &TDadosIntermediario::RazaoSocial>},
              {.Chave = "CpfCnpj", .Ler = [](TLeitorV1& l, TNode g) {
                 l.NFSe->Intermediario.Identificacao.CpfCnpj = l.CpfCnpjDe(g);
               }},
              {.Chave = "InscricaoMunicipal", .Tag = "InscricaoMunicipal",
               .Texto = &CampoDaNota<&TNFSe::Intermediario, &TDadosIntermediario::Identificacao, &TIdentificacao::InscricaoMunicipal>},
          }),
      .CamposConfirmacaoCancelamento = TCampos(
          "Confirmacao",
          {
              {.Chave = "Pedido", .Ler = [](TLeitorV1& l, TNode g) { l.ExtrairPedidoCancelamento(g); }},
              {.Chave = "InfConfirmacaoCancelamento", .Ler = [](TLeitorV1& l, TNode g) { l.ExtrairInfConfirmacaoCancelamento(g); }},
              // Without a date in the confirmation's own group: the first of the layouts' names the
              // group has (a date there cancels the note).
              {.Chave = "DataHoraCancelamento", .Ler = [](TLeitorV1& l, TNode g) {
                 TNFSe& n = *l.NFSe;
                 if (n.NfseCancelamento.DataHora != 0) return;
                 for (std::string_view nome : {"DataHoraCancelamento", "DataHora", "Datahora"}) {
                   if (!l.Filho(g, nome)) continue;
                   n.NfseCancelamento.DataHora = l.DataHora(g, nome);
                   break;
                 }
                 if (n.NfseCancelamento.DataHora > 0) n.SituacaoNfse = TStatusNFSe::snCancelado;
               }},
          },
          "ConfirmacaoCancelamento"),
      .CamposInfConfirmacaoCancelamento = TCampos(
          "InfConfirmacaoCancelamento",
          {
              {.Chave = "Sucesso", .Ler = [](TLeitorV1& l, TNode g) {
                 const std::string sucesso = rtl::Utf8LowerCase(l.Texto(g, "Sucesso"));
                 l.NFSe->NfseCancelamento.Sucesso = sucesso == "true" || sucesso == "1";
               }},
              {.Chave = "DataHora", .Tag = "DataHora", .Tipo = TOrvoTipoCampo::tcDatHor,
               .Data = &CampoDaNota<&TNFSe::NfseCancelamento, &TConfirmacaoCancelamento::DataHora>},
              {.Chave = "Situacao", .Ler = [](TLeitorV1& l, TNode) {
                 if (l.NFSe->NfseCancelamento.DataHora > 0) l.NFSe->SituacaoNfse = TStatusNFSe::snCancelado;
               }},
          }),
  };
  return kCampos;
}

TNFSeR_ABRASFv1::TNFSeR_ABRASFv1(IOrvoNFSeXProvider& AOwner)
    : TNFSeR_ABRASF(AOwner), TCamposAbrasf1(CamposDoModelo()), SecoesIni(SecoesDoModelo()) {}

// ---- Typed reads ---------------------------------------------------------------------------------

std::string TNFSeR_ABRASFv1::NumeroDoDocumento(const std::string& ADocumento) {
  // A CNPJ that lost its leading zero on the way (read as a number) gets it back.
  return ADocumento.size() > 11 ? foundation::PreencherComZeros(ADocumento, 14) : ADocumento;
}

std::string TNFSeR_ABRASFv1::CpfCnpjDe(TNode ANode) {
  return NumeroDoDocumento(CpfCnpjDoGrupo(ANode));
}


// ---- Document --------------------------------------------------------------------------------

bool TNFSeR_ABRASFv1::LerXml() {
  TNode raiz = AbrirXml();
  return FecharXml(tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz));
}

bool TNFSeR_ABRASFv1::LerXmlNfse(TNode ANode) {
  if (!ANode) return true;
  // Some municipalities wrap the document in one more level.
  TNode nivel = Filho(ANode, "tcCompNfse");
  if (!nivel) nivel = Filho(ANode, "ComplNfse");
  if (!nivel) nivel = ANode;
  TNode corpo = Filho(nivel, "Nfse");
  ExtrairInfNfse(corpo ? corpo : ANode);
  ExtrairNfseCancelamento(nivel);
  ExtrairNfseSubstituicao(nivel);
  LerCampoLink();
  return true;
}

bool TNFSeR_ABRASFv1::LerXmlRps(TNode ANode) {
  if (TNode inf = Filho(ANode, "InfRps")) CamposInfRps.Ler(*this, inf);
  return true;
}

// ---- NFS-e body ------------------------------------------------------------------------------------

void TNFSeR_ABRASFv1::ExtrairInfNfse(TNode ANode) {
  TNode corpo = Filho(ANode, "InfNfse");
  TNode inf = corpo ? corpo : Filho(ANode, "IdentificacaoNfse");
  if (inf) CamposInfNfse.Ler(*this, inf);
  // A document whose root is the body itself, or whose "IdentificacaoNfse" stands beside the body
  // fields: those are the given node's children. A body "InfNfse" read whole without a provider
  // document is not read again from its parent, which holds none of them and would empty them.
  if (!corpo && NFSe->Prestador.IdentificacaoPrestador.CpfCnpj.empty()) CamposCorpoNfse.Ler(*this, ANode);
}


// ---- Service and values ------------------------------------------------------------------------

void TNFSeR_ABRASFv1::ExtrairServico(TNode ANode) {
  if (TNode s = Filho(ANode, "Servico")) CamposServico.Ler(*this, s);
}

void TNFSeR_ABRASFv1::ExtrairItensServico(TNode ANode) {
  for (TNode item : ANode->Childrens().FindAllAnyNs("ItensServico")) {
    TItemServicoCollectionItem& novo = *NFSe->Servico.ItemServico.New();
    novo.Descricao = Texto(item, "Descricao");
    novo.Quantidade = Decimal(item, "Quantidade");
    novo.ValorUnitario = Decimal(item, "ValorUnitario");
  }
}

void TNFSeR_ABRASFv1::ExtrairValores(TNode ANode) { CamposValores.LerGrupo(*this, ANode); }

// ---- Provider --------------------------------------------------------------------------------

void TNFSeR_ABRASFv1::ExtrairIdentificacaoPrestador(TNode ANode) {
  TNode id = Filho(ANode, "IdentificacaoPrestador");
  CamposIdentificacaoPrestador.Ler(*this, id ? id : ANode);
}

void TNFSeR_ABRASFv1::ExtrairPrestador(TNode ANode) {
  if (TNode prestador = Filho(ANode, "Prestador")) ExtrairIdentificacaoPrestador(prestador);
}

void TNFSeR_ABRASFv1::ExtrairPrestadorServico(TNode ANode) { CamposPrestadorServico.LerGrupo(*this, ANode); }

void TNFSeR_ABRASFv1::ExtrairEnderecoPrestador(TNode ANode) { CamposEnderecoPrestador.LerGrupo(*this, ANode); }

// ---- Taker, intermediary, construction work ------------------------------------------------------

void TNFSeR_ABRASFv1::ExtrairTomadorServico(TNode ANode) { CamposTomador.LerGrupo(*this, ANode); }

void TNFSeR_ABRASFv1::ExtrairIdentificacaoTomador(TNode ANode) { CamposIdentificacaoTomador.LerGrupo(*this, ANode); }

void TNFSeR_ABRASFv1::ExtrairEnderecoTomador(TNode ANode) { CamposEnderecoTomador.LerGrupo(*this, ANode); }

void TNFSeR_ABRASFv1::ExtrairIntermediarioServico(TNode ANode) {
  CamposIntermediarioServico.LerGrupo(*this, ANode);
}

void TNFSeR_ABRASFv1::ExtrairConstrucaoCivil(TNode ANode) { LerConstrucaoCivil(ANode); }

void TNFSeR_ABRASFv1::ExtrairEvento(TNode) {}
void TNFSeR_ABRASFv1::ExtrairCondicaoPagamento(TNode) {}
void TNFSeR_ABRASFv1::ExtrairDestinatario(TNode) {}

// ---- Cancellation and substitution ------------------------------------------------------------

void TNFSeR_ABRASFv1::ExtrairNfseCancelamento(TNode ANode) {
  TNode cancelamento = Filho(ANode, "NfseCancelamento");
  if (!cancelamento) cancelamento = Filho(ANode, "CancelamentoNfse");
  if (cancelamento) ExtrairConfirmacaoCancelamento(cancelamento);
}

void TNFSeR_ABRASFv1::ExtrairConfirmacaoCancelamento(TNode ANode) {
  CamposConfirmacaoCancelamento.LerGrupo(*this, ANode);
}

void TNFSeR_ABRASFv1::ExtrairPedidoCancelamento(TNode ANode) {
  if (TNode pedido = Filho(ANode, "Pedido")) ExtrairInfPedidoCancelamento(pedido);
}

void TNFSeR_ABRASFv1::ExtrairInfPedidoCancelamento(TNode ANode) {
  CamposInfPedidoCancelamento.LerGrupo(*this, ANode);
}

void TNFSeR_ABRASFv1::ExtrairIdentificacaoNfseCancelada(TNode ANode) {
  CamposIdentificacaoNfseCancelada.LerGrupo(*this, ANode);
}

void TNFSeR_ABRASFv1::ExtrairInfConfirmacaoCancelamento(TNode ANode) {
  NFSe->SituacaoNfse = TStatusNFSe::snNormal;
  CamposInfConfirmacaoCancelamento.LerGrupo(*this, ANode);
}

}  // namespace orvo::nfse
