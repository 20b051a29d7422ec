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
using dfe::TOrvoTipoCampo;

}  // namespace

// ---- The groups' fields ------------------------------------------------------------------------------

TNFSeR_ABRASFv2::TNFSeR_ABRASFv2(IOrvoNFSeXProvider& AOwner)
    : TNFSeR_ABRASF(AOwner),
      CamposNfse("Nfse", {{.Chave = "InfNfse", .Ler = [](TLeitorV2& l, TNode g) {
                             if (TNode inf = l.Filho(g, "InfNfse")) l.CamposInfNfse.Ler(l, inf);
                           }}}),
      CamposInfNfse(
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
                 bool ok = false;
                 l.NFSe->Servico.Valores.IssRetido = l.Owner().StrToSituacaoTributaria(ok, l.Texto(g, "IssRetido"));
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
      CamposDeclaracao(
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
                 bool ok = false;
                 l.NFSe->RegimeEspecialTributacao =
                     l.Owner().StrToRegimeEspecialTributacao(ok, l.Texto(g, "RegimeEspecialTributacao"));
               }},
              {.Chave = "NaturezaOperacao", .Ler = [](TLeitorV2& l, TNode g) {
                 const std::string natureza = l.Texto(g, "NaturezaOperacao");
                 l.NFSe->NaturezaOperacao =
                     natureza.empty() ? TnfseNaturezaOperacao::noNenhum : StrParaNaturezaOperacao(natureza);
               }},
              {.Chave = "OptanteSimplesNacional", .Ler = [](TLeitorV2& l, TNode g) {
                 bool ok = false;
                 l.NFSe->OptanteSimplesNacional = l.Owner().StrToSimNao(ok, l.Texto(g, "OptanteSimplesNacional"));
               }},
              {.Chave = "IncentivoFiscal", .Ler = [](TLeitorV2& l, TNode g) {
                 bool ok = false;
                 l.NFSe->IncentivadorCultural = l.Owner().StrToSimNao(ok, l.Texto(g, "IncentivoFiscal"));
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
      CamposRps("Rps",
                {
                    {.Chave = "IdentificacaoRps", .Ler = [](TLeitorV2& l, TNode g) { l.ExtrairIdentificacaoRps(g); }},
                    {.Chave = "DataEmissao", .Tag = "DataEmissao", .Tipo = TOrvoTipoCampo::tcDatHor,
                     .Data = &CampoDaNota<&TNFSe::DataEmissaoRps>},
                    {.Chave = "Status", .Ler = [](TLeitorV2& l, TNode g) {
                       TNFSe& n = *l.NFSe;
                       bool ok = false;
                       n.StatusRps = l.Owner().StrToStatusRPS(ok, l.Texto(g, "Status"));
                       if (n.StatusRps == TStatusRPS::srCancelado) n.SituacaoNfse = TStatusNFSe::snCancelado;
                     }},
                    {.Chave = "RpsSubstituido", .Ler = [](TLeitorV2& l, TNode g) { l.ExtrairRpsSubstituido(g); }},
                }),
      CamposPrestadorServico(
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
      CamposServico(
          "Servico",
          {
              {.Chave = "Valores", .Ler = [](TLeitorV2& l, TNode g) { l.ExtrairValores(g); }},
              {.Chave = "ResponsavelRetencao", .Ler = [](TLeitorV2& l, TNode g) {
                 bool ok = false;
                 const std::string responsavel = l.Texto(g, "ResponsavelRetencao");
                 l.NFSe->Servico.ResponsavelRetencao = responsavel.empty()
                                                           ? TnfseResponsavelRetencao::rtNenhum
                                                           : l.Owner().StrToResponsavelRetencao(ok, responsavel);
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
              // The municipality's "Nome/UF" from the table, for the code just read.
              {.Chave = "MunicipioPrestacaoServico", .Ler = [](TLeitorV2& l, TNode) {
                 TDadosServico& servico = l.NFSe->Servico;
                 servico.MunicipioPrestacaoServico.clear();
                 if (!servico.CodigoMunicipio.empty())
                   servico.MunicipioPrestacaoServico = l.NomeComUF(CodigoDoMunicipio(servico.CodigoMunicipio));
               }},
              {.Chave = "CodigoPais", .Ler = [](TLeitorV2& l, TNode g) { l.NFSe->Servico.CodigoPais = l.ExtrairCodigoPaisServico(g); }},
              {.Chave = "ExigibilidadeISS", .Ler = [](TLeitorV2& l, TNode g) {
                 bool ok = false;
                 l.NFSe->Servico.ExigibilidadeISS = l.Owner().StrToExigibilidadeISS(ok, l.Texto(g, "ExigibilidadeISS"));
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
                 bool ok = false;
                 if (v.IssRetido == TnfseSituacaoTributaria::stNenhum)
                   v.IssRetido = l.Owner().StrToSituacaoTributaria(ok, l.Texto(g, "IssRetido"));
               }},
              {.Chave = "Totais", .Ler = [](TLeitorV2& l, TNode) {
                 l.CalcularValoresDerivados(true);
                 l.NFSe->TipoRecolhimento = l.Owner().SituacaoTributariaDescricao(l.NFSe->Servico.Valores.IssRetido);
               }},
          }),
      CamposConfirmacaoCancelamento(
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
      CamposInfConfirmacaoCancelamento(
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
          }) {}

// ---- Typed reads ---------------------------------------------------------------------------------

void TNFSeR_ABRASFv2::LerEndereco(TNode A, TEndereco& e, bool AComPais) {
  e.Endereco = Texto(A, "Endereco");
  if (e.Endereco.empty()) e.Endereco = Texto(A, "Logradouro");
  e.Numero = Texto(A, "Numero");
  e.Complemento = Texto(A, "Complemento");
  e.Bairro = Texto(A, "Bairro");
  e.CodigoMunicipio = Texto(A, "CodigoMunicipio");
  e.UF = Texto(A, "Uf");
  if (AComPais) e.CodigoPais = Inteiro(A, "CodigoPais");
  e.CEP = Texto(A, "Cep");
  std::string uf;
  LerMunicipioIbge(CodigoDoMunicipio(e.CodigoMunicipio), uf, e.xMunicipio);
  if (e.UF.empty()) e.UF = uf;
}

// ---- Document --------------------------------------------------------------------------------

bool TNFSeR_ABRASFv2::LerXml() {
  TNode raiz = AbrirXml();
  return FecharXml(tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz));
}

bool TNFSeR_ABRASFv2::LerXmlNfse(TNode ANode) { return LerXmlNfseNoInvolucro(ANode, ""); }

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

// ---- Country hooks ---------------------------------------------------------------------------------
int TNFSeR_ABRASFv2::ExtrairCodigoPaisServico(TNode ANode) { return Inteiro(ANode, "CodigoPais"); }
int TNFSeR_ABRASFv2::ExtrairCodigoPaisEndereco(TNode ANode) { return Inteiro(ANode, "CodigoPais"); }

// ---- NFS-e data ----------------------------------------------------------------------------------

void TNFSeR_ABRASFv2::ExtrairInfNfse(TNode ANode) { CamposNfse.Ler(*this, ANode); }

void TNFSeR_ABRASFv2::ExtrairValoresNfse(TNode ANode) {
  TNode vn = Filho(ANode, "ValoresNfse");
  if (!vn) return;
  TValoresNfse& valores = NFSe->ValoresNfse;
  TValores& v = NFSe->Servico.Valores;
  valores.BaseCalculo = Decimal(vn, "BaseCalculo");
  valores.Aliquota = AliquotaParaPercentual(Aliquota(vn, "Aliquota"));
  valores.ValorIss = Decimal(vn, "ValorIss");
  valores.ValorLiquidoNfse = Decimal(vn, "ValorLiquidoNfse");
  v.AliquotaIr = Decimal(vn, "AliquotaIr");
  v.AliquotaInss = Decimal(vn, "AliquotaInss");
  v.AliquotaPis = Decimal(vn, "AliquotaPis");
  v.AliquotaCofins = Decimal(vn, "AliquotaCofins");
  v.AliquotaCsll = Decimal(vn, "AliquotaCsll");
  v.AliquotaCpp = Decimal(vn, "AliquotaCpp");
  v.ValorIr = Decimal(vn, "ValorIr");
  v.ValorInss = Decimal(vn, "ValorInss");
  v.ValorPis = Decimal(vn, "ValorPis");
  v.ValorCofins = Decimal(vn, "ValorCofins");
  v.ValorCsll = Decimal(vn, "ValorCsll");
  v.ValorCpp = Decimal(vn, "ValorCpp");
  v.BaseCalculo = valores.BaseCalculo;
  v.Aliquota = valores.Aliquota;
  v.ValorIss = valores.ValorIss;
  v.ValorLiquidoNfse = valores.ValorLiquidoNfse;
  // The declaration's "ValorServicos" replaces it later when present and not 0.
  v.ValorServicos = valores.ValorLiquidoNfse;
}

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
  if (!id) id = ANode;
  TDadosPrestador& pr = NFSe->Prestador;
  pr.IdentificacaoPrestador.CpfCnpj = Texto(id, "Cnpj");
  if (pr.IdentificacaoPrestador.CpfCnpj.empty() && Filho(id, "CpfCnpj")) {
    pr.IdentificacaoPrestador.CpfCnpj = CpfCnpjDoGrupo(id);
  }
  pr.IdentificacaoPrestador.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
  if (pr.RazaoSocial.empty()) pr.RazaoSocial = TextoSemAmp(id, "RazaoSocial");
}

void TNFSeR_ABRASFv2::ExtrairPrestadorServico(TNode ANode) { CamposPrestadorServico.LerGrupo(*this, ANode); }

void TNFSeR_ABRASFv2::ExtrairEnderecoPrestador(TNode ANode, std::string_view AEndereco) {
  TNode endereco = Filho(ANode, AEndereco);
  if (!endereco) return;
  LerEndereco(endereco, NFSe->Prestador.Endereco, true);
}

void TNFSeR_ABRASFv2::ExtrairTomador(TNode ANode) {
  TNode tomador = Filho(ANode, "TomadorServico");
  if (!tomador) tomador = Filho(ANode, "Tomador");
  if (!tomador) return;
  NFSe->Tomador.RazaoSocial = TextoSemAmp(tomador, "RazaoSocial");
  NFSe->Tomador.IdentificacaoTomador.Nif = Texto(tomador, "NifTomador");
  ExtrairIdentificacaoTomador(tomador);
  ExtrairEnderecoTomador(tomador);
  ExtrairContatoTomador(tomador);
}

void TNFSeR_ABRASFv2::ExtrairIdentificacaoTomador(TNode ANode) {
  TNode id = Filho(ANode, "IdentificacaoTomador");
  if (!id) return;
  TDadosTomador& t = NFSe->Tomador;
  if (Filho(id, "CpfCnpj")) t.IdentificacaoTomador.CpfCnpj = CpfCnpjDoGrupo(id);
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
  t.IdentificacaoTomador.InscricaoEstadual = Texto(id, "InscricaoEstadual");
  if (t.RazaoSocial.empty()) t.RazaoSocial = TextoSemAmp(id, "RazaoSocial");
  // Layouts that nest address and contact in the identification.
  ExtrairEnderecoTomador(id);
  ExtrairContatoTomador(id);
}

void TNFSeR_ABRASFv2::ExtrairEnderecoTomador(TNode ANode) {
  TEndereco& e = NFSe->Tomador.Endereco;
  if (TNode endereco = Filho(ANode, "Endereco")) {
    LerEndereco(endereco, e, false);
    e.CodigoPais = ExtrairCodigoPaisEndereco(endereco);
  }
  if (TNode exterior = Filho(ANode, "EnderecoExterior")) {
    const std::string completo = Texto(exterior, "EnderecoCompletoExterior");
    if (!completo.empty()) e.Endereco = completo;
    e.CodigoPais = Inteiro(exterior, "CodigoPais");
    if (e.CodigoPais > 0 && e.CodigoPais != kPaisBrasilBacen) e.UF = "EX";
  }
}

void TNFSeR_ABRASFv2::ExtrairIntermediario(TNode ANode) {
  TNode intermediario = Filho(ANode, "Intermediario");
  if (!intermediario) return;
  ExtrairIdentificacaoIntermediario(intermediario);
  NFSe->Intermediario.RazaoSocial = Texto(intermediario, "RazaoSocial");
  NFSe->Intermediario.CodigoMunicipio = Texto(intermediario, "CodigoMunicipio");
}

void TNFSeR_ABRASFv2::ExtrairIdentificacaoIntermediario(TNode ANode) {
  TNode id = Filho(ANode, "IdentificacaoIntermediario");
  if (!id) return;
  if (Filho(id, "CpfCnpj")) NFSe->Intermediario.Identificacao.CpfCnpj = CpfCnpjDoGrupo(id);
  NFSe->Intermediario.Identificacao.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
}

void TNFSeR_ABRASFv2::ExtrairConstrucaoCivil(TNode ANode) { LerConstrucaoCivil(ANode); }

// ---- Service and values ------------------------------------------------------------------------

void TNFSeR_ABRASFv2::ExtrairServico(TNode ANode) {
  TNode s = Filho(ANode, "Servico");
  if (!s) return;
  if (TNode dados = Filho(s, "tcDadosServico")) s = dados;
  CamposServico.Ler(*this, s);
}

void TNFSeR_ABRASFv2::ExtrairValores(TNode ANode) {
  TNode valores = Filho(ANode, "Valores");
  if (!valores) return;
  TValores& v = NFSe->Servico.Valores;
  TValoresNfse& vn = NFSe->ValoresNfse;
  IOrvoNFSeXProvider& p = Owner();
  bool ok = false;
  // What the NFS-e level read first stands over the declaration: these are read only while 0.
  auto seZero = [this, valores](double& campo, std::string_view nome) {
    if (campo == 0) campo = Decimal(valores, nome);
  };

  v.ValorServicos = Decimal(valores, "ValorServicos");
  if (v.ValorServicos == 0) v.ValorServicos = v.ValorLiquidoNfse;
  v.ValorDeducoes = Decimal(valores, "ValorDeducoes");
  struct Federal {
    const char* aliquota;
    const char* retido;
    const char* valor;
    double TValores::* campoAliquota;
    TnfseSimNao TValores::* campoRetido;
    double TValores::* campoValor;
  };
  static const Federal kFederais[] = {
      {"AliquotaPis", "RetidoPis", "ValorPis", &TValores::AliquotaPis, &TValores::RetidoPis, &TValores::ValorPis},
      {"AliquotaCofins", "RetidoCofins", "ValorCofins", &TValores::AliquotaCofins, &TValores::RetidoCofins,
       &TValores::ValorCofins},
      {"AliquotaInss", "RetidoInss", "ValorInss", &TValores::AliquotaInss, &TValores::RetidoInss,
       &TValores::ValorInss},
      {"AliquotaIr", "RetidoIr", "ValorIr", &TValores::AliquotaIr, &TValores::RetidoIr, &TValores::ValorIr},
      {"AliquotaCsll", "RetidoCsll", "ValorCsll", &TValores::AliquotaCsll, &TValores::RetidoCsll,
       &TValores::ValorCsll},
  };
  auto federal = [&](const Federal& f) {
    seZero(v.*f.campoAliquota, f.aliquota);
    v.*f.campoRetido = p.StrToSimNao(ok, Texto(valores, f.retido));
    seZero(v.*f.campoValor, f.valor);
  };
  for (const Federal& f : kFederais) federal(f);
  seZero(v.ValorIss, "ValorIss");
  federal({"AliquotaCpp", "RetidoCpp", "ValorCpp", &TValores::AliquotaCpp, &TValores::RetidoCpp, &TValores::ValorCpp});
  v.OutrasRetencoes = Decimal(valores, "OutrasRetencoes");
  v.ValorTotalTributos = Decimal(valores, "ValorTotTributos");
  if (vn.BaseCalculo == 0) {
    v.BaseCalculo = Decimal(valores, "BaseCalculo");
    vn.BaseCalculo = v.BaseCalculo;
  }
  if (vn.ValorIss == 0) vn.ValorIss = v.ValorIss;
  if (v.Aliquota == 0) v.Aliquota = Aliquota(valores, "Aliquota");
  v.Aliquota = AliquotaParaPercentual(v.Aliquota);
  if (vn.ValorLiquidoNfse == 0) {
    v.ValorLiquidoNfse = Decimal(valores, "ValorLiquidoNfse");
    vn.ValorLiquidoNfse = v.ValorLiquidoNfse;
  }
  v.DescontoCondicionado = Decimal(valores, "DescontoCondicionado");
  v.DescontoIncondicionado = Decimal(valores, "DescontoIncondicionado");
  if (v.IssRetido == TnfseSituacaoTributaria::stNenhum) {
    v.IssRetido = p.StrToSituacaoTributaria(ok, Texto(valores, "IssRetido"));
  }
  seZero(v.ValorTaxaTurismo, "ValorTTS");
}

void TNFSeR_ABRASFv2::ExtrairListaServicos(TNode ANode) {
  if (TNode lista = Filho(ANode, "ListaServicos")) ExtrairItemServico(lista);
}

void TNFSeR_ABRASFv2::ExtrairItemServico(TNode ANode) {
  if (!ANode) return;
  TDadosServico& servico = NFSe->Servico;
  IOrvoNFSeXProvider& p = Owner();
  bool ok = false;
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
    servico.ExigibilidadeISS = p.StrToExigibilidadeISS(ok, Texto(s, "ExigibilidadeISS"));
    servico.MunicipioIncidencia = Inteiro(s, "MunicipioIncidencia");
    servico.NumeroProcesso = Texto(s, "NumeroProcesso");
    servico.InfAdicional = Texto(s, "InfAdicional");
    servico.Valores.IssRetido = p.StrToSituacaoTributaria(ok, Texto(s, "IssRetido"));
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
  TNode inf = Filho(ANode, "InfPedidoCancelamento");
  if (!inf) return;
  ExtrairIdentificacaoNfse(inf);
  NFSe->NfseCancelamento.Pedido.CodigoCancelamento = Texto(inf, "CodigoCancelamento");
}

void TNFSeR_ABRASFv2::ExtrairIdentificacaoNfse(TNode ANode) {
  TNode id = Filho(ANode, "IdentificacaoNfse");
  if (!id) return;
  TIdentificacaoNfse& nfse = NFSe->NfseCancelamento.Pedido.IdentificacaoNfse;
  nfse.Numero = Texto(id, "Numero");
  nfse.Cnpj = Texto(id, "Cnpj");
  if (nfse.Cnpj.empty()) nfse.Cnpj = CpfCnpjDoGrupo(id);
  nfse.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
  nfse.CodigoMunicipio = Texto(id, "CodigoMunicipio");
}

void TNFSeR_ABRASFv2::ExtrairInfConfirmacaoCancelamento(TNode ANode) {
  NFSe->SituacaoNfse = TStatusNFSe::snNormal;
  if (TNode inf = Filho(ANode, "InfConfirmacaoCancelamento")) CamposInfConfirmacaoCancelamento.Ler(*this, inf);
}

}  // namespace orvo::nfse
