// nfse/providers/isslencois/nfse_r_isslencois.cpp — ISSLencois's RPS and NFS-e documents into the note.
#include "nfse/providers/isslencois/nfse_r_isslencois.h"

#include <stdexcept>

#include "foundation/util_strings.h"
#include "nfse/provider/nfse_provider_base.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

bool TNFSeR_ISSLencois::LerXml() {
  FQuebradeLinha = Owner().ConfigGeral().QuebradeLinha;
  if (Arquivo.empty()) throw std::runtime_error("Arquivo xml não carregado.");
  CarregarIniParamsTab(true);
  Arquivo = NormatizarXml(Arquivo);
  tpXML = Arquivo.find("PASNF") != std::string::npos ? TtpXML::txmlRPS : TtpXML::txmlNFSe;
  AnalisarArquivo();
  TNode raiz = Document().Root();
  if (!raiz) throw std::runtime_error("Arquivo xml vazio.");
  NFSe->tpXML = tpXML;
  const bool ok = tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  ExtrairItensDaDiscriminacao(NFSe->Servico.Discriminacao);
  Document().Clear();
  return ok;
}

// ---- The RPS -------------------------------------------------------------------------------------

bool TNFSeR_ISSLencois::LerXmlRps(TNode ANode) {
  TNFSe& n = *NFSe;
  TValores& v = n.Servico.Valores;
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(ANode, "InscricaoMunicipal");
  ExtrairPASNF(ANode);
  ExtrairTomador(ANode);
  n.Servico.CodigoMunicipio = Texto(ANode, "CidadeExecucao");
  n.Servico.Descricao = Texto(ANode, "Descricao");
  v.ValorServicos = Decimal(ANode, "ValorTotal");
  v.ValorDeducoes = Decimal(ANode, "ValorDeducao");
  v.Aliquota = Decimal(ANode, "Aliquota");
  v.ValorPis = Decimal(ANode, "ValorPIS");
  v.ValorCofins = Decimal(ANode, "ValorCOFINS");
  v.ValorIr = Decimal(ANode, "RetencaoIRRF");
  v.ValorInss = Decimal(ANode, "RetencaoINSS");
  v.ValorPis = Decimal(ANode, "RetencaoPIS");
  v.ValorCofins = Decimal(ANode, "RetencaoCOFINS");
  v.ValorCsll = Decimal(ANode, "RetencaoCSLL");
  ExtrairRecolhimentoFora(ANode);
  return true;
}

void TNFSeR_ISSLencois::ExtrairPASNF(TNode ANode) {
  TNode pasnf = Filho(ANode, "PASNF");
  if (!pasnf) return;
  NFSe->Numero = Texto(pasnf, "Numero");
  NFSe->DataEmissao = Data(pasnf, "Data");
}

void TNFSeR_ISSLencois::ExtrairTomador(TNode ANode) {
  TNode tomador = Filho(ANode, "Tomador");
  if (!tomador) return;
  TDadosTomador& t = NFSe->Tomador;
  t.IdentificacaoTomador.CpfCnpj = Texto(tomador, "CPF_CNPJ");
  t.RazaoSocial = Texto(tomador, "Nome");
  ExtrairEndereco(tomador);
  t.Contato.Email = Texto(tomador, "Email");
}

void TNFSeR_ISSLencois::ExtrairEndereco(TNode ANode) {
  TNode endereco = Filho(ANode, "Endereco");
  if (!endereco) return;
  TEndereco& e = NFSe->Tomador.Endereco;
  e.Endereco = Texto(endereco, "Logradouro");
  e.Numero = Texto(endereco, "Numero");
  e.Complemento = Texto(endereco, "Complemento");
  e.Bairro = Texto(endereco, "Bairro");
  e.CodigoMunicipio = Texto(endereco, "Municipio");
  std::string uf;
  std::string nome;
  LerMunicipioIbge(Inteiro(endereco, "Municipio"), uf, nome);
  e.xMunicipio = nome;
  if (e.UF.empty()) e.UF = uf;
}

void TNFSeR_ISSLencois::ExtrairRecolhimentoFora(TNode ANode) {
  TNode fora = Filho(ANode, "RecolhimentoFora");
  if (!fora) return;
  NFSe->Servico.ResponsavelRetencao =
      Texto(fora, "Obrigacao") == "1" ? TnfseResponsavelRetencao::rtTomador : TnfseResponsavelRetencao::rtPrestador;
  NFSe->Servico.Valores.Aliquota = Decimal(fora, "Aliquota");
}

// ---- The NFS-e -----------------------------------------------------------------------------------

bool TNFSeR_ISSLencois::LerXmlNfse(TNode ANode) {
  TNFSe& n = *NFSe;
  TValores& v = n.Servico.Valores;
  const bool cancelada = Texto(ANode, "Situacao") == "0";
  n.SituacaoNfse = cancelada ? TStatusNFSe::snCancelado : TStatusNFSe::snNormal;
  n.StatusRps = cancelada ? TStatusRPS::srCancelado : TStatusRPS::srNormal;
  n.Numero = Texto(ANode, "Numero");
  n.DataEmissao = Data(ANode, "EmissaoData");
  n.Competencia = n.DataEmissao;
  n.CodigoVerificacao = Texto(ANode, "CodigoValidacao");
  n.NfseSubstituida.clear();
  n.RpsSubstituido.Numero.clear();
  n.RpsSubstituido.Serie.clear();
  n.RpsSubstituido.Tipo = TTipoRPS::trRPS;
  n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retNenhum;

  // The provider (an absent group reads as empty fields).
  TNode prestador = Filho(ANode, "Prestador");
  TIdentificacao& idPrestador = n.Prestador.IdentificacaoPrestador;
  idPrestador.CpfCnpj = Texto(prestador, "Inscricao");
  idPrestador.InscricaoMunicipal = Texto(prestador, "InscricaoMunicipal");
  n.Prestador.RazaoSocial = Texto(prestador, "RazaoSocial");
  n.Prestador.NomeFantasia = Texto(prestador, "NomeFantasia");
  n.OptanteSimplesNacional = Texto(prestador, "SuperSimples") == "0" ? TnfseSimNao::snNao : TnfseSimNao::snSim;
  if (TNode endereco = Filho(prestador, "Endereco")) {
    TEndereco& e = n.Prestador.Endereco;
    e.Endereco = Texto(endereco, "Logradouro");
    e.Numero = Texto(endereco, "Numero");
    e.Complemento = Texto(endereco, "Complemento");
    e.Bairro = Texto(endereco, "Bairro");
    e.CodigoMunicipio = Texto(endereco, "CidadeIBGE");
    e.xMunicipio = Texto(endereco, "Cidade");
    e.UF = Texto(endereco, "Estado");
    e.CEP = Texto(endereco, "Cep");
    e.CodigoPais = 1058;
    e.xPais = "BRASIL";
    n.OrgaoGerador.CodigoMunicipio = e.CodigoMunicipio;
    n.OrgaoGerador.Uf = e.UF;
  }
  n.Servico.MunicipioIncidencia = Inteiro(Filho(prestador, "Endereco"), "CidadeIBGE");
  if (TNode atividade = Filho(prestador, "Atividade")) {
    n.Servico.ItemListaServico = Texto(atividade, "Codigo");
    n.Servico.xItemListaServico = Texto(atividade, "Descricao");
    n.Servico.CodigoMunicipio = Texto(atividade, "CidadeExecucao");
  }
  if (TNode pas = Filho(ANode, "PAS")) {
    n.IdentificacaoRps.Tipo = TTipoRPS::trRPS;
    n.IdentificacaoRps.Serie.clear();
    n.IdentificacaoRps.Numero = Texto(pas, "Numero");
    n.DataEmissaoRps = Data(pas, "DataGeracao");
    n.dhRecebimento = DataHora(pas, "DataProcessamento");
  }
  n.Servico.Discriminacao =
      foundation::SubstituirTextoRapido(Texto(ANode, "Descricao"), FQuebradeLinha.empty() ? ";" : FQuebradeLinha, "\r\n");

  if (TNode tomador = Filho(ANode, "Tomador")) {
    TDadosTomador& t = n.Tomador;
    t.IdentificacaoTomador.CpfCnpj = Texto(tomador, "Inscricao");
    t.IdentificacaoTomador.InscricaoMunicipal = Texto(tomador, "InscricaoMunicipal");
    t.RazaoSocial = Texto(tomador, "Nome");
    t.Contato.Email = Texto(tomador, "Email");
    t.Contato.Telefone.clear();
    t.Endereco.TipoLogradouro.clear();
    TNode endereco = Filho(tomador, "Endereco");
    TEndereco& e = t.Endereco;
    e.CodigoMunicipio = Texto(endereco, "CidadeIBGE");
    e.Endereco = Texto(endereco, "Logradouro");
    e.Numero = Texto(endereco, "Numero");
    e.Complemento = Texto(endereco, "Complemento");
    e.Bairro = Texto(endereco, "Bairro");
    e.xMunicipio = Texto(endereco, "Cidade");
    e.UF = Texto(endereco, "Estado");
    e.CEP = Texto(endereco, "Cep");
    if (Texto(endereco, "TipoPessoa") != "1") {
      t.IdentificacaoTomador.Tipo = TTipoPessoa::tpPF;
    } else {
      const std::string municipio = rtl::Trim(e.CodigoMunicipio);
      t.IdentificacaoTomador.Tipo = !municipio.empty() && municipio != n.Prestador.Endereco.CodigoMunicipio
                                        ? TTipoPessoa::tpPJforaMunicipio
                                        : TTipoPessoa::tpPJdoMunicipio;
    }
  }

  v.BaseCalculo = Decimal(ANode, "BaseDeCalculo");
  v.ValorIss = Decimal(ANode, "ValorISS");
  v.ValorServicos = Decimal(ANode, "ValorTotal");
  v.ValorDeducoes = Decimal(ANode, "ValorDeducao");
  v.Aliquota = Decimal(ANode, "Aliquota");
  v.ValorPis = Decimal(ANode, "ValorPIS");
  v.ValorCofins = Decimal(ANode, "ValorCOFINS");
  v.ValorIr = Decimal(ANode, "RetencaoIRRF");
  v.ValorInss = Decimal(ANode, "RetencaoINSS");
  v.ValorPis = Decimal(ANode, "RetencaoPIS");
  v.ValorCofins = Decimal(ANode, "RetencaoCOFINS");
  v.ValorCsll = Decimal(ANode, "RetencaoCSLL");
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  v.ValorLiquidoNfse = v.ValorServicos - v.RetencoesFederais - v.OutrasRetencoes - v.ValorIssRetido -
                       v.DescontoIncondicionado - v.DescontoCondicionado;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;

  TNode cancelamento = Filho(ANode, "Cancelamento");
  n.NfseCancelamento.DataHora = Data(cancelamento, "DataCancelamento");
  n.NfseCancelamento.Sucesso = n.NfseCancelamento.DataHora > 0;
  n.NfseCancelamento.Pedido.CodigoCancelamento = Texto(cancelamento, "MotivoCodigo");
  ExtrairInformacoes(ANode);
  n.NomeArq = n.Numero + "-nfse.xml";
  LerCampoLink();
  return true;
}

void TNFSeR_ISSLencois::ExtrairInformacoes(TNode ANode) {
  TNode grupo = Filho(ANode, "Informacoes");
  if (!grupo) return;
  const auto itens = grupo->Childrens().FindAllAnyNs("Informacao");
  if (itens.empty()) return;
  std::string texto;
  for (const dfe::TOrvoXmlNode* item : itens) texto += "\r\n" + item->Content();
  texto = rtl::Trim(texto);
  NFSe->InformacoesComplementares =
      foundation::SubstituirTextoRapido(texto, FQuebradeLinha.empty() ? ";" : FQuebradeLinha, "\r\n");
}

}  // namespace orvo::nfse
