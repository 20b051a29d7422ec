// nfse_legacy/retorno/pnfs_ler_lista_nfse.cpp — the NFS-e list reply: clean-up, root element,
// batch data, the notes (each read by a fresh note reader), then the messages and the provider
// replies.
#include "nfse_legacy/retorno/pnfs_ler_lista_nfse.h"

#include <array>
#include <cctype>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse_legacy/codes/pnfs_limpeza_resposta.h"
#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_lencois.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_webfisco.h"
#include "nfse_legacy/retorno/pnfs_leitura_resposta.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse_legacy {

namespace {

using dfe::TOrvoTipoCampo;

// The root elements of the replies this reader knows, in the order they are tried.
constexpr std::array<std::string_view, 44> kRaizesListaNFSe = {
    "GerarNfseResposta", "GerarNfseResponse", "GerarNotaFiscalResult", "RecepcionarLoteRpsResult",
    "EnviarLoteRpsSincronoResposta", "ConsultarLoteRpsResposta", "ConsultaLoteRpsResposta",
    "ConsultarLoteRpsResult", "ConsultarNfseRpsResposta", "ConsultarNfseRpsRespostaV110",
    "ConsultarNfsePorRpsResult", "ConsultarNfseResposta", "ConsultarNfseResponse", "ConsultarNfseFaixaResposta",
    "ConsultarNfseServicoPrestadoResponse", "resPedidoLoteNFSe", "CancelarNfseResult", "RetornoConsultaRPS",
    "Enviarloterpssincronoresposta", "listaNfse", "ListaNfse", "nfse", "NFSE", "RetornoConsultaLote",
    "RetornoConsultaNFSeRPS", "RetornoEnvioRPS", "SubstituirNfseResposta", "consultarNotaReturn",
    "ConsultaNFeRecebidasResponse", "ConsultaNFeEmitidasResponse", "Sdt_consultanotasprotocoloout",
    "WS_ConsultaNfsePorRps.ExecuteResponse", "RecepcionarConsultaNotaCanceladaResult", "RespostaLoteRps", "Nfse",
    "RespostaConsultaNFSE", "RetornoConsulta", "RetornoConsultaNotas", "NotasConsultadas", "notasFiscais",
    "nfeRpsNotaFiscal", "nfdok", "retorno", "DadosNota"};

// The names of a note's group every provider shares, in the order they are tried.
constexpr std::array<std::string_view, 7> kNotasComunsListaNFSe = {
    "tcCompNfse", "CompNfse", "ComplNfse", "RetornoConsultaRPS", "NFe", "Reg20Item", "NfseSubstituidora"};

// The elements whose content is a note's XML, tried in this order.
constexpr std::array<std::string_view, 13> kConteudoXmlListaNFSe = {
    "tcCompNfse", "NotaFiscalRelatorioDTO", "CompNfse", "ComplNfse", "RetornoConsultaRPS", "NFe", "Nfse", "nfse",
    "ConsultaNFSe", "NotasConsultadas", "NFS-e", "Reg20Item", "xml"};

struct TNomeNotaListaNFSe {
  std::string_view Nome;
  int NivelExtra = 0;  // levels below the note level
};

// The provider's own names of a note's group, tried after the shared ones.
std::vector<TNomeNotaListaNFSe> NomesNotaProvedorListaNFSe(TnfseProvedor p) {
  std::vector<TNomeNotaListaNFSe> nomes;
  if (p == proActcon) nomes.push_back({"Nfse", 1});
  if (p == proAgili || p == proAgiliv2 || p == proDataSmart) nomes.push_back({"Nfse"});
  if (p == proEquiplano || p == proIPM) nomes.push_back({"nfse"});
  // GeisWeb answers its send with each RPS's "Nfse", its batch query with each "Rps" and its note.
  if (p == proGeisWeb) {
    nomes.push_back({"Nfse"});
    nomes.push_back({"Rps"});
  }
  if (p == proNFSeBrasil || p == proISSJoinville) nomes.push_back({"nota"});
  if (p == proISSJoinville) nomes.push_back({"nota_recebida"});
  if (p == proIssDSF || p == proSiat || p == proCTA) {
    nomes.push_back({"ConsultaNFSe"});
    nomes.push_back({"NotasConsultadas"});
  }
  if (p == proInfisc || p == proInfiscv11) nomes.push_back({"resPedidoLoteNFSe"});
  if (p == proGoverna) nomes.push_back({"InfRetConsultaNotCan"});
  if (p == proIssDSF || p == proCTA) nomes.push_back({"Nota"});
  if (p == proEL) {
    nomes.push_back({"notasFiscais"});
    nomes.push_back({"nfeRpsNotaFiscal"});
  }
  if (p == proSMARAPD) nomes.push_back({"nfdok"});
  if (p == proISSNet) nomes.push_back({"NotaFiscalRelatorioDTO"});
  if (p == proAssessorPublico) nomes.push_back({"NOTA"});
  if (p == proSigIss) nomes.push_back({"DadosNota"});
  return nomes;
}

// The text after the first `marca` found at or after `desde`, up to the next "<"; empty when
// the mark is missing.
std::string TextoAposMarcaListaNFSe(std::string_view texto, std::string_view marca, size_t desde = 0) {
  if (desde == std::string_view::npos || desde > texto.size()) return {};
  const size_t p = texto.find(marca, desde);
  if (p == std::string_view::npos) return {};
  const size_t inicio = p + marca.size();
  const size_t fim = texto.find('<', inicio);
  return std::string(texto.substr(inicio, fim == std::string_view::npos ? std::string_view::npos : fim - inicio));
}

// The values of ISSNet's report note that its layout carries outside the note reader's reach.
void LerValoresISSNetListaNFSe(dfe::TLeitor& leitor, TNFSe& nota) {
  nota.Prestador.Cnpj = LerTextoRespostaNFSe(leitor, "CNPJ");
  nota.DataEmissao = LerDataRespostaNFSe(leitor, TOrvoTipoCampo::tcDat, "DataEmissao");
  const std::string tomador = LerTextoRespostaNFSe(leitor, "Tomador");
  nota.Tomador.IdentificacaoTomador.CpfCnpj = TextoAposMarcaListaNFSe(tomador, "<CNPJ>");
  const std::string_view grupo = leitor.Grupo;
  const size_t fimTomador = grupo.find("</Tomador>");
  if (fimTomador != std::string_view::npos) nota.Numero = TextoAposMarcaListaNFSe(grupo, "<Numero>", fimTomador);
  const size_t autenticidade = grupo.find("CodigoAutenticidade");
  if (autenticidade != std::string_view::npos)
    nota.CodigoVerificacao = TextoAposMarcaListaNFSe(grupo, ">", autenticidade);
}

// Values read from the note's group before the note reader runs; it may overwrite them.
void LerValoresAntesDaNotaListaNFSe(dfe::TLeitor& leitor, TnfseProvedor p, TNFSe& nota) {
  switch (p) {
    case proISSJoinville:
      nota.CodigoVerificacao = LerTextoRespostaNFSe(leitor, "codigo_verificacao");
      nota.Numero = LerTextoRespostaNFSe(leitor, "numero");
      nota.DataEmissao = LerDataRespostaNFSe(leitor, TOrvoTipoCampo::tcDat, "data_emissao");
      nota.Tomador.IdentificacaoTomador.CpfCnpj = LerTextoRespostaNFSe(leitor, "documento");
      nota.Cancelada = LerTextoRespostaNFSe(leitor, "cancelada") == "0" ? snNao : snSim;
      break;
    case proInfisc:
    case proInfiscv11:
      nota.CodigoVerificacao = LerTextoRespostaNFSe(leitor, "cNFS-e");
      nota.Numero = LerTextoRespostaNFSe(leitor, "nNFS-e");
      nota.DataEmissao = LerDataRespostaNFSe(leitor, TOrvoTipoCampo::tcDat, "dEmi");
      nota.Cancelada = LerTextoRespostaNFSe(leitor, "cancelada") == "N" ? snNao : snSim;
      break;
    case proSalvador:
    case proNotaBlu:
      nota.Numero = LerTextoRespostaNFSe(leitor, "Numero");
      nota.CodigoVerificacao = LerTextoRespostaNFSe(leitor, "CodigoVerificacao");
      nota.DataEmissao = LerDataRespostaNFSe(leitor, TOrvoTipoCampo::tcDat, "DataEmissao");
      nota.Tomador.IdentificacaoTomador.CpfCnpj = LerTextoRespostaNFSe(leitor, "Cnpj");
      break;
    case proISSNet:
      LerValoresISSNetListaNFSe(leitor, nota);
      break;
    default:
      break;
  }
}

void CopiarEnderecoListaNFSe(const TEndereco& de, TEndereco& para) {
  para.Endereco = de.Endereco;
  para.Numero = de.Numero;
  para.Complemento = de.Complemento;
  para.Bairro = de.Bairro;
  para.CodigoMunicipio = de.CodigoMunicipio;
  para.xMunicipio = de.xMunicipio;
  para.UF = de.UF;
  para.CEP = de.CEP;
}

// The fields of a read note that the item takes over; every other field keeps its default.
void CopiarNotaListaNFSe(const TNFSe& m, TNFSe& d) {
  d.Link = m.Link;
  d.ChaveNFSe = m.ChaveNFSe;
  d.Numero = m.Numero;
  d.SeriePrestacao = m.SeriePrestacao;
  d.CodigoVerificacao = m.CodigoVerificacao;
  d.DataEmissao = m.DataEmissao;
  d.DataEmissaoRps = m.DataEmissaoRps;
  d.dhRecebimento = m.dhRecebimento;
  d.NaturezaOperacao = m.NaturezaOperacao;
  d.RegimeEspecialTributacao = m.RegimeEspecialTributacao;
  d.OptanteSimplesNacional = m.OptanteSimplesNacional;
  d.OptanteMEISimei = m.OptanteMEISimei;
  d.IncentivadorCultural = m.IncentivadorCultural;
  d.Competencia = m.Competencia;
  d.NfseSubstituida = m.NfseSubstituida;
  d.OutrasInformacoes = m.OutrasInformacoes;
  d.ValorCredito = m.ValorCredito;
  d.Cancelada = m.Cancelada;
  d.Status = m.Status;
  d.NfseSubstituidora = m.NfseSubstituidora;
  d.InfID.ID = m.InfID.ID;
  d.ValoresNfse.BaseCalculo = m.ValoresNfse.BaseCalculo;
  d.ValoresNfse.Aliquota = m.ValoresNfse.Aliquota;
  d.ValoresNfse.ValorIss = m.ValoresNfse.ValorIss;
  d.ValoresNfse.ValorLiquidoNfse = m.ValoresNfse.ValorLiquidoNfse;
  d.IdentificacaoRps.Numero = m.IdentificacaoRps.Numero;
  d.IdentificacaoRps.Serie = m.IdentificacaoRps.Serie;
  d.IdentificacaoRps.Tipo = m.IdentificacaoRps.Tipo;
  d.RpsSubstituido.Numero = m.RpsSubstituido.Numero;
  d.RpsSubstituido.Serie = m.RpsSubstituido.Serie;
  d.RpsSubstituido.Tipo = m.RpsSubstituido.Tipo;

  d.Servico.ItemListaServico = m.Servico.ItemListaServico;
  d.Servico.xItemListaServico = m.Servico.xItemListaServico;
  d.Servico.CodigoCnae = m.Servico.CodigoCnae;
  d.Servico.CodigoTributacaoMunicipio = m.Servico.CodigoTributacaoMunicipio;
  d.Servico.Discriminacao = m.Servico.Discriminacao;
  d.Servico.CodigoMunicipio = m.Servico.CodigoMunicipio;
  d.Servico.ExigibilidadeISS = m.Servico.ExigibilidadeISS;
  const TValores& vm = m.Servico.Valores;
  TValores& vd = d.Servico.Valores;
  vd.ValorServicos = vm.ValorServicos;
  vd.ValorDeducoes = vm.ValorDeducoes;
  vd.ValorPis = vm.ValorPis;
  vd.ValorCofins = vm.ValorCofins;
  vd.ValorInss = vm.ValorInss;
  vd.ValorIr = vm.ValorIr;
  vd.ValorCsll = vm.ValorCsll;
  vd.IssRetido = vm.IssRetido;
  vd.ValorIss = vm.ValorIss;
  vd.OutrasRetencoes = vm.OutrasRetencoes;
  vd.BaseCalculo = vm.BaseCalculo;
  vd.Aliquota = vm.Aliquota;
  vd.ValorLiquidoNfse = vm.ValorLiquidoNfse;
  vd.ValorIssRetido = vm.ValorIssRetido;
  vd.DescontoCondicionado = vm.DescontoCondicionado;
  vd.DescontoIncondicionado = vm.DescontoIncondicionado;

  d.Prestador.Cnpj = m.Prestador.Cnpj;
  d.Prestador.InscricaoMunicipal = m.Prestador.InscricaoMunicipal;
  d.PrestadorServico.IdentificacaoPrestador.Cnpj = m.PrestadorServico.IdentificacaoPrestador.Cnpj;
  d.PrestadorServico.IdentificacaoPrestador.InscricaoMunicipal =
      m.PrestadorServico.IdentificacaoPrestador.InscricaoMunicipal;
  d.PrestadorServico.RazaoSocial = m.PrestadorServico.RazaoSocial;
  d.PrestadorServico.NomeFantasia = m.PrestadorServico.NomeFantasia;
  CopiarEnderecoListaNFSe(m.PrestadorServico.Endereco, d.PrestadorServico.Endereco);
  d.PrestadorServico.Contato.Telefone = m.PrestadorServico.Contato.Telefone;
  d.PrestadorServico.Contato.Email = m.PrestadorServico.Contato.Email;

  d.Tomador.IdentificacaoTomador.CpfCnpj = m.Tomador.IdentificacaoTomador.CpfCnpj;
  d.Tomador.IdentificacaoTomador.InscricaoMunicipal = m.Tomador.IdentificacaoTomador.InscricaoMunicipal;
  d.Tomador.RazaoSocial = m.Tomador.RazaoSocial;
  CopiarEnderecoListaNFSe(m.Tomador.Endereco, d.Tomador.Endereco);
  d.Tomador.Contato.Telefone = m.Tomador.Contato.Telefone;
  d.Tomador.Contato.Email = m.Tomador.Contato.Email;

  d.IntermediarioServico.CpfCnpj = m.IntermediarioServico.CpfCnpj;
  d.IntermediarioServico.InscricaoMunicipal = m.IntermediarioServico.InscricaoMunicipal;
  d.IntermediarioServico.RazaoSocial = m.IntermediarioServico.RazaoSocial;
  d.OrgaoGerador.CodigoMunicipio = m.OrgaoGerador.CodigoMunicipio;
  d.OrgaoGerador.Uf = m.OrgaoGerador.Uf;
  d.ConstrucaoCivil.CodigoObra = m.ConstrucaoCivil.CodigoObra;
  d.ConstrucaoCivil.Art = m.ConstrucaoCivil.Art;
  d.CondicaoPagamento.Condicao = m.CondicaoPagamento.Condicao;
  d.CondicaoPagamento.QtdParcela = m.CondicaoPagamento.QtdParcela;
  for (const auto& parcela : m.CondicaoPagamento.Parcelas) {
    TParcelasCollectionItem* nova = d.CondicaoPagamento.Parcelas.New();
    nova->Parcela = parcela->Parcela;
    nova->DataVencimento = parcela->DataVencimento;
    nova->Valor = parcela->Valor;
  }
  d.NfseCancelamento.DataHora = m.NfseCancelamento.DataHora;
  d.NfseCancelamento.Pedido.CodigoCancelamento = m.NfseCancelamento.Pedido.CodigoCancelamento;
}

// The note's XML: the content of its first known element, or the whole element for the
// layouts whose note is the element itself.
std::string XmlDaNotaListaNFSe(const std::string& grupo, TnfseProvedor p) {
  std::string xml;
  for (std::string_view nome : kConteudoXmlListaNFSe) {
    xml = foundation::ConteudoDaTagXml(grupo, nome, false, true, true);
    if (!xml.empty()) break;
  }
  if (xml.empty()) xml = foundation::ConteudoDaTagXml(grupo, "nota_recebida", true, true, true);
  if (xml.empty()) xml = foundation::ConteudoDaTagXml(grupo, "Nota", true, true, true);
  // Agili's note is its "Nfse" element whole, in either layout version: its content alone is no
  // document (it has many roots), so the note saved could not be read back.
  if (p == proAgili || p == proAgiliv2 || p == proSMARAPD) xml = grupo;
  if (p == proAssessorPublico && xml.empty()) xml = grupo;
  if (p == proEL) {
    xml = foundation::ConteudoDaTagXml(grupo, "notasFiscais", true, true, true);
    if (xml.empty()) xml = foundation::ConteudoDaTagXml(grupo, "nfeRpsNotaFiscal", true, true, true);
  }
  return xml;
}

// The item-th (1-based) outermost `tag` element of the text, whole, its end found by counting the
// elements of that name inside it; empty when there is none. Equiplano's list holds one "nfse" per
// note, and each holds the note's own "nfse" beside its "cancelamento".
std::string ElementoExternoListaNFSe(std::string_view texto, std::string_view tag, int item) {
  const std::string abertura = "<" + std::string(tag);
  const std::string fechamento = "</" + std::string(tag);
  const auto fimDoNome = [&texto](size_t p) {
    return p >= texto.size() || texto[p] == '>' || texto[p] == '/' || std::isspace(static_cast<unsigned char>(texto[p]));
  };
  int profundidade = 0;
  int achados = 0;
  size_t inicio = 0;
  for (size_t p = texto.find('<'); p != std::string_view::npos; p = texto.find('<', p + 1)) {
    const size_t fimTag = texto.find('>', p);
    if (fimTag == std::string_view::npos) break;
    if (texto.compare(p, fechamento.size(), fechamento) == 0 && fimDoNome(p + fechamento.size())) {
      if (profundidade == 0) continue;
      if (--profundidade == 0 && ++achados == item) return std::string(texto.substr(inicio, fimTag + 1 - inicio));
    } else if (texto.compare(p, abertura.size(), abertura) == 0 && fimDoNome(p + abertura.size())) {
      const bool vazio = texto[fimTag - 1] == '/';
      if (profundidade == 0) inicio = p;
      if (!vazio) {
        ++profundidade;
      } else if (profundidade == 0 && ++achados == item) {
        return std::string(texto.substr(p, fimTag + 1 - p));
      }
    }
  }
  return {};
}

bool ComecaComListaNFSe(std::string_view texto, std::string_view inicio) {
  return texto.substr(0, inicio.size()) == inicio;
}

}  // namespace

TMsgRetornoNFSeCollectionItem& TRetornoNFSe::NovaMensagem(std::string Codigo, std::string Mensagem,
                                                         std::string Correcao) {
  TMsgRetornoNFSeCollectionItem* msg = ListaNFSe.MsgRetorno.New();
  msg->Codigo = std::move(Codigo);
  msg->Mensagem = std::move(Mensagem);
  msg->Correcao = std::move(Correcao);
  return *msg;
}

TLerListaNFSeCollectionItem& TRetornoNFSe::PrimeiraNota() {
  if (ListaNFSe.CompNFSe.Count() == 0) ListaNFSe.CompNFSe.New();
  return *ListaNFSe.CompNFSe.GetItem(0);
}

bool TRetornoNFSe::LerXml() {
  bool resultado = true;
  try {
    PrepararLeitorRespostaNFSe(Leitor, Provedor);
    LerNotas(resultado);
    LerMensagens(resultado);
  } catch (...) {
    // Whatever was read stays in ListaNFSe; the reply is not trusted beyond that point.
    Falha = TextoDaFalhaAtualNFSe();
    resultado = false;
  }
  return resultado;
}

void TRetornoNFSe::LerNotas(bool& Resultado) {
  const std::string indicador = IndicadorTagCidadeNFSe(Leitor.Arquivo);

  // Lencois's one note is read with its refusals (LerMensagens).
  if (Provedor == proLencois) return;
  bool raiz = false;
  // GeisWeb's answers are named by their operation, their notes inside ("Nfse", "Rps").
  if (Provedor == proGeisWeb)
    raiz = ExtrairGrupoRespostaNFSe(Leitor, 1, "EnviaLoteRpsResposta") ||
           ExtrairGrupoRespostaNFSe(Leitor, 1, "ConsultaLoteRpsResposta");
  for (size_t i = 0; !raiz && i < kRaizesListaNFSe.size(); ++i) raiz = ExtrairGrupoRespostaNFSe(Leitor, 1, kRaizesListaNFSe[i]);
  if (!raiz && Provedor == proDataSmart) raiz = ExtrairGrupoRespostaNFSe(Leitor, 1, "CompNfse");
  if (!raiz && Provedor == proISSJoinville) raiz = ExtrairGrupoRespostaNFSe(Leitor, 1, "lote");
  if (!raiz && Provedor == proInfisc) raiz = ExtrairGrupoRespostaNFSe(Leitor, 1, "NFS-e");
  if (!raiz) raiz = ExtrairGrupoRespostaNFSe(Leitor, 1, "NotaFiscalRelatorioDTO");
  if (!raiz) return;

  // Batch data.
  TDadosLoteListaNFSe lote;
  lote.NumeroLote = LerTextoRespostaNFSe(Leitor, "NumeroLote");
  if (lote.NumeroLote.empty()) lote.NumeroLote = "0";
  if (Provedor == proIPM)
    lote.DataRecebimento = LerDataRespostaNFSe(Leitor, TOrvoTipoCampo::tcDatHor, "data_hora_conversao");
  else if (Provedor == proElotech)
    lote.DataRecebimento = LerDataRespostaNFSe(Leitor, TOrvoTipoCampo::tcDat, "DataRecebimento");
  else
    lote.DataRecebimento = LerDataRespostaNFSe(Leitor, TOrvoTipoCampo::tcDatHor, "DataRecebimento");
  if (lote.DataRecebimento == 0)
    lote.DataRecebimento = LerDataRespostaNFSe(Leitor, TOrvoTipoCampo::tcDatHor, "DataEnvioLote");
  lote.Protocolo = LerTextoRespostaNFSe(Leitor, Provedor == proIPM ? "codigo_autenticidade" : "Protocolo");
  if (Provedor == proNFSeBrasil &&
      rtl::Utf8UpperCase(lote.Protocolo) == "NAO FOI GERADO NUMERO DE PROTOCOLO PARA ESSA TRANSACAO.")
    lote.Protocolo.clear();
  if (lote.Protocolo.empty()) lote.Protocolo = "0";
  Protocolo = lote.Protocolo;
  if (Provedor == proCenti) {
    lote.Situacao = LerTextoRespostaNFSe(Leitor, "Status");
  } else {
    lote.Situacao = LerTextoRespostaNFSe(Leitor, "Situacao");
    if (lote.Situacao.empty()) lote.Situacao = "4";
  }
  Situacao = lote.Situacao;
  FDataRecebimentoLote = lote.DataRecebimento;

  // The level the notes are found at; each try is a real extraction.
  int nivel = 2;
  if (ExtrairGrupoRespostaNFSe(Leitor, 2, "ListaNfse") || ExtrairGrupoRespostaNFSe(Leitor, 2, "notas") ||
      ExtrairGrupoRespostaNFSe(Leitor, 2, "RetSubstituicao"))
    nivel = 3;
  if (ExtrairGrupoRespostaNFSe(Leitor, 2, "RetornoConsultaCancelamento")) {
    nivel = 3;
    lote.DataRecebimento = Hoje();
  }
  if (ExtrairGrupoRespostaNFSe(Leitor, 2, "NFe")) {
    nivel = 2;
    lote.DataRecebimento = LerDataRespostaNFSe(Leitor, TOrvoTipoCampo::tcDatHor, "DataEmissaoNFe");
  }
  if (Provedor == proDataSmart && ExtrairGrupoRespostaNFSe(Leitor, 1, "NFSe")) nivel = 1;
  if (ExtrairGrupoRespostaNFSe(Leitor, 1, "NFE") && Leitor.Grupo.find("NotaFiscalRelatorioDTO") != std::string::npos)
    nivel = 1;
  if (Provedor == proSystemPro && ExtrairGrupoRespostaNFSe(Leitor, 1, "NfseSubstituidora")) nivel = 1;

  const std::vector<TNomeNotaListaNFSe> proprios = NomesNotaProvedorListaNFSe(Provedor);
  for (int n = 1;; ++n) {
    bool achou = false;
    for (std::string_view nome : kNotasComunsListaNFSe)
      if ((achou = ExtrairGrupoRespostaNFSe(Leitor, nivel, nome, n))) break;
    for (size_t i = 0; !achou && i < proprios.size(); ++i) {
      if (Provedor == proEquiplano && proprios[i].Nome == "nfse") {
        // Each note's "nfse" holds another: a cut at the first end tag would end the list at
        // the first note and leave its cancellation out.
        Leitor.Grupo = ElementoExternoListaNFSe(Leitor.Arquivo, proprios[i].Nome, n);
        achou = !Leitor.Grupo.empty();
      } else {
        achou = ExtrairGrupoRespostaNFSe(Leitor, nivel + proprios[i].NivelExtra, proprios[i].Nome, n);
      }
    }
    if (!achou) break;
    // A GeisWeb batch's "Rps" holds the note issued for it: read and kept as that "Nfse".
    if (Provedor == proGeisWeb && Leitor.Grupo.starts_with("<Rps>") && Leitor.Grupo.ends_with("</Rps>"))
      Leitor.Grupo = "<Nfse>" + Leitor.Grupo.substr(5, Leitor.Grupo.size() - 11) + "</Nfse>";
    const std::string grupoNota = Leitor.Grupo;
    LerNota(nivel, grupoNota, indicador, lote, Resultado);
  }

  FDataRecebimentoLote = lote.DataRecebimento;
  if (Provedor == ProTecnos) {
    TLerListaNFSeCollectionItem& nota = PrimeiraNota();
    nota.NFSe.NumeroLote = lote.NumeroLote;
    nota.NFSe.dhRecebimento = lote.DataRecebimento;
    nota.NFSe.Protocolo = lote.Protocolo;
    if (lote.NumeroLote == "0" || lote.Protocolo == "0") Resultado = false;
  }
  if (Provedor == proCTA && ExtrairGrupoRespostaNFSe(Leitor, 1, "RetornoConsultaLote")) {
    Protocolo = LerTextoRespostaNFSe(Leitor, "NumeroLote");
    ListaNFSe.ChaveNFeRPS.Numero = LerTextoRespostaNFSe(Leitor, "NumeroRPS");
    ListaNFSe.ChaveNFeRPS.NumeroRPS = ListaNFSe.ChaveNFeRPS.Numero;
    ListaNFSe.ChaveNFeRPS.InscricaoPrestador = LerTextoRespostaNFSe(Leitor, "InscricaoPrestador");
    ListaNFSe.ChaveNFeRPS.CodigoVerificacao = LerTextoRespostaNFSe(Leitor, "CodigoVerificacao");
    ListaNFSe.ChaveNFeRPS.SerieRPS = LerTextoRespostaNFSe(Leitor, "SerieRPS");
    ListaNFSe.Sucesso = LerTextoRespostaNFSe(Leitor, "Sucesso");
    Resultado = ListaNFSe.Sucesso == "true";
  }
  if (Provedor == proISSDigital) {
    for (int n = 1; ExtrairGrupoRespostaNFSe(Leitor, 2, "ListaMensagemRetorno", n); ++n)
      NovaMensagem(LerTextoRespostaNFSe(Leitor, "Codigo"), LerTextoRespostaNFSe(Leitor, "Mensagem"),
                   LerTextoRespostaNFSe(Leitor, "Correcao"));
  }
}

void TRetornoNFSe::LerNota(int Nivel, const std::string& GrupoNota, const std::string& Indicador,
                           TDadosLoteListaNFSe& Lote, bool& Resultado) {
  auto modelo = std::make_unique<TNFSe>();
  auto leitor = std::make_unique<TNFSeR>(*modelo);
  leitor->VersaoXML = Indicador;
  leitor->Provedor = Provedor;
  leitor->TabServicosExt = TabServicosExt;
  leitor->PathIniCidades = PathIniCidades;

  if (Leitor.Grupo.find("<CompNfse>") != std::string::npos) ExtrairGrupoRespostaNFSe(Leitor, Nivel + 1, "CompNfse");
  leitor->Leitor.Arquivo = Leitor.Grupo;
  LerValoresAntesDaNotaListaNFSe(Leitor, Provedor, *modelo);

  Resultado = leitor->LerXml();
  if (!Resultado) return;

  TLerListaNFSeCollectionItem& item = *ListaNFSe.CompNFSe.New();
  TNFSe& nota = item.NFSe;
  // A note wrapped in a "tcCompNfse" keeps the wrapper's content, so the note's own XML is read
  // from the group found at the note level, before the step down into "CompNfse".
  nota.XML = XmlDaNotaListaNFSe(GrupoNota, Provedor);
  if (Provedor == proCTA) {
    Lote.NumeroLote = LerTextoRespostaNFSe(Leitor, "NumeroLote");
    Lote.DataRecebimento = LerDataRespostaNFSe(Leitor, TOrvoTipoCampo::tcDat, "DataProcessamento");
  }
  nota.NumeroLote = Lote.NumeroLote == "0" ? modelo->NumeroLote : Lote.NumeroLote;
  nota.Protocolo = Lote.Protocolo;
  nota.Situacao = Provedor == proCONAM ? modelo->Situacao : Lote.Situacao;
  CopiarNotaListaNFSe(*modelo, nota);
  if (Provedor == proCONAM) {
    nota.Cancelada = nota.Situacao == "2" ? snSim : snNao;
    nota.MotivoCancelamento = modelo->MotivoCancelamento;
  }
}

void TRetornoNFSe::LerMensagens(bool& Resultado) {
  auto campo = [this](std::string_view tag) { return LerTextoRespostaNFSe(Leitor, tag); };
  auto grupo = [this](int nivel, std::string_view tag, int n = 1) {
    return ExtrairGrupoRespostaNFSe(Leitor, nivel, tag, n);
  };
  auto tresCampos = [&](std::string_view codigo, std::string_view mensagem, std::string_view correcao) {
    return &NovaMensagem(campo(codigo), campo(mensagem), correcao.empty() ? std::string() : campo(correcao));
  };

  // ABRASF message lists.
  Leitor.Grupo = Leitor.Arquivo;
  if (grupo(1, "ListaMensagemRetorno") || grupo(1, "Listamensagemretorno") || grupo(1, "ListaMensagemRetornoLote")) {
    for (int n = 1; grupo(2, "MensagemRetorno", n); ++n) {
      TMsgRetornoNFSeCollectionItem* msg = tresCampos("Codigo", "Mensagem", "Correcao");
      if ((Provedor == proPVH || Provedor == proPronimv2) && grupo(3, "IdentificacaoRps"))
        msg->ChaveNFeRPS.Numero = campo("Numero");
    }
    for (int n = 1; grupo(2, "MensagemRetornoLote", n); ++n) tresCampos("Codigo", "Mensagem", "Correcao");
    for (int n = 1; grupo(2, "tcMensagemRetorno", n); ++n) tresCampos("Codigo", "Mensagem", "Correcao");
  }

  // SOAP faults (a SOAP 1.2 fault gives its "Code" and "Reason").
  LerFalhasSoapNFSe(Leitor, [this](const TFalhaSoapNFSe& falha) { NovaMensagem(falha.Codigo, falha.Mensagem); });

  if (grupo(1, "mensagemRetorno")) {
    if (grupo(2, "listaErros"))
      for (int n = 1; grupo(3, "erro", n); ++n) tresCampos("cdMensagem", "dsMensagem", "dsCorrecao");
    if (grupo(2, "listaAlertas"))
      for (int n = 1; grupo(3, "alerta", n); ++n) tresCampos("cdMensagem", "dsMensagem", "dsCorrecao");
  }

  if (grupo(2, "Alertas"))
    for (int n = 1; grupo(3, "Alerta", n); ++n) tresCampos("Codigo", "Descricao", "");
  // An "Erro" list of "Erro" items. A single "Erro" group (São Paulo's) is found again at the
  // level below by its own name; it holds none of these fields, so it gives no empty message here
  // and is read by its provider's block.
  if (Provedor != proLencois && grupo(2, "Erro")) {
    for (int n = 1; grupo(3, "Erro", n); ++n) {
      std::string codigo = campo("ErroID"), mensagem = campo("ErroMensagem"), correcao = campo("ErroSolucao");
      if (!codigo.empty() || !mensagem.empty() || !correcao.empty())
        NovaMensagem(std::move(codigo), std::move(mensagem), std::move(correcao));
    }
  }
  if (Provedor != proLencois && grupo(2, "Erros")) {
    for (int n = 1; grupo(3, "Erro", n); ++n) {
      TMsgRetornoNFSeCollectionItem* msg = tresCampos("Codigo", "Descricao", "AvisoTecnico");
      if (msg->Mensagem.empty()) msg->Mensagem = campo("Erro");
      if ((Provedor == proIssDSF || Provedor == proSiat || Provedor == proCTA) && grupo(3, "ChaveRPS")) {
        msg->ChaveNFeRPS.InscricaoPrestador = campo("InscricaoPrestador");
        msg->ChaveNFeRPS.SerieRPS = campo("SerieRPS");
        msg->ChaveNFeRPS.NumeroRPS = campo("NumeroRPS");
      }
    }
  }

  if (Provedor == proNFSeBrasil && grupo(2, "erros"))
    for (int n = 1; grupo(3, "erro", n); ++n) NovaMensagem({}, campo("erro"));

  if (Provedor == proGoverna) {
    // An occurrence other than the city's success words is its refusal.
    bool recusada = false;
    for (int n = 1; grupo(2, "DesOco", n); ++n) {
      const std::string texto = campo("DesOco");
      if (texto.find("OK!") == std::string::npos && texto.find("RPS já Importado") == std::string::npos &&
          texto.find("Sucesso") == std::string::npos) {
        NovaMensagem({}, texto);
        recusada = true;
      }
    }
    for (int n = 1; grupo(1, "InfRetConsultaNotCan", n); ++n) {
      NovaMensagem({}, campo("SitCan") == "N" ? "Nota não cancelada!" : "Nota cancelada!");
      const std::string dataCancelamento = campo("DatCan");
      if (!dataCancelamento.empty()) NovaMensagem({}, "Data de Cancelamento: " + dataCancelamento);
    }
    Resultado = true;
    // The receipt of a reply the city accepted that carries no note of its own; a refusal received
    // nothing and gives no note.
    if (!recusada && ListaNFSe.CompNFSe.Count() == 0) ListaNFSe.CompNFSe.New()->NFSe.dhRecebimento = Hoje();
  }

  if (Provedor == proEgoverneISS && grupo(1, "EmitirResponse")) {
    if (campo("Erro") == "false") {
      TNFSe& nota = ListaNFSe.CompNFSe.New()->NFSe;
      nota.Autenticador = campo("Autenticador");
      nota.Link = campo("Link");
      nota.Numero = campo("Numero");
    } else {
      NovaMensagem({}, campo("MensagemErro"));  // e-Governe gives no code
    }
  }

  if ((Provedor == proIssDSF || Provedor == proSP || Provedor == proNotaBlu || Provedor == proSiat || Provedor == proCTA) &&
      (grupo(1, "RetornoConsulta") || grupo(1, "RetornoConsultaLote") || grupo(1, "RetornoEnvioRPS") ||
       grupo(1, "EnvioRPSResult"))) {
    try {
      ListaNFSe.Sucesso = campo("Sucesso");
      for (int n = 1; grupo(2, "ChaveNFeRPS", n); ++n) {
        TMsgRetornoNFSeCollectionItem& msg = NovaMensagem({}, {});
        if (grupo(3, "ChaveNFe")) {
          msg.ChaveNFeRPS.InscricaoPrestador = campo("InscricaoPrestador");
          msg.ChaveNFeRPS.Numero = campo("Numero");
          if (msg.ChaveNFeRPS.Numero.empty()) msg.ChaveNFeRPS.Numero = campo("NumeroNFe");
          msg.ChaveNFeRPS.CodigoVerificacao = campo("CodigoVerificacao");
        }
        if (grupo(3, "ChaveRPS")) {
          msg.ChaveNFeRPS.InscricaoPrestador = campo("InscricaoPrestador");
          msg.ChaveNFeRPS.SerieRPS = campo("SerieRPS");
          msg.ChaveNFeRPS.NumeroRPS = campo("NumeroRPS");
        }
      }
      for (std::string_view nome : {std::string_view("Alerta"), std::string_view("Erro")}) {
        for (int n = 1; grupo(2, nome, n); ++n) {
          TMsgRetornoNFSeCollectionItem& msg = NovaMensagem(campo("Codigo"), campo("Descricao"));
          if (grupo(3, "ChaveNFe")) {
            msg.ChaveNFeRPS.InscricaoPrestador = campo("InscricaoPrestador");
            msg.ChaveNFeRPS.Numero = campo("Numero");
            msg.ChaveNFeRPS.CodigoVerificacao = campo("CodigoVerificacao");
          }
          if (grupo(3, "ChaveRPS")) {
            msg.ChaveNFeRPS.InscricaoPrestador = campo("InscricaoPrestador");
            msg.ChaveNFeRPS.SerieRPS = campo("SerieRPS");
            msg.ChaveNFeRPS.NumeroRPS = campo("NumeroRPS");
          }
        }
      }
      Resultado = true;
    } catch (...) {
      Falha = TextoDaFalhaAtualNFSe();
      Resultado = false;
    }
  }

  if (Provedor == proNotaBlu && grupo(1, "RetornoEnvioRPS")) {
    ListaNFSe.Sucesso = campo("Sucesso");
    Resultado = true;
  }

  if (Provedor == proCONAM && grupo(2, "Messages"))
    for (int n = 1; grupo(3, "Message", n); ++n) tresCampos("Id", "Description", "");
  if (Provedor == proSpeedGov)
    for (int n = 1; grupo(2, "MensagemRetorno", n); ++n) tresCampos("Codigo", "Mensagem", "Correcao");
  if (Provedor == proCoplan)
    for (int n = 1; grupo(1, "MensagemRetorno", n); ++n) tresCampos("Codigo", "Mensagem", "Correcao");
  if (Provedor == proEL)
    for (int n = 1; grupo(1, "mensagens", n); ++n) NovaMensagem({}, campo("mensagens"));

  if (Provedor == proIPM) {
    try {
      if (grupo(1, "retorno") && grupo(2, "mensagem") && !ComecaComListaNFSe(campo("codigo"), "00001")) {
        for (int n = 1; grupo(3, "codigo", n); ++n) {
          const std::string codigo = campo("codigo");
          NovaMensagem(codigo.substr(0, 5), codigo);
        }
      }
      if (ListaNFSe.MsgRetorno.Count() == 0) {
        if (grupo(1, "retorno")) {
          ListaNFSe.ChaveNFeRPS.Numero = campo("numero_nfse");
          if (ListaNFSe.ChaveNFeRPS.Numero.empty()) ListaNFSe.ChaveNFeRPS.Numero = campo("numero_rps");
          ListaNFSe.ChaveNFeRPS.CodigoVerificacao = campo("cod_verificador_autenticidade");
          if (ListaNFSe.ChaveNFeRPS.CodigoVerificacao.empty())
            ListaNFSe.ChaveNFeRPS.CodigoVerificacao = campo("codigo_autenticidade");
          TNFSe& nota = PrimeiraNota().NFSe;
          nota.InfID.ID = campo("numero_nfse");
          nota.Numero = campo("numero_nfse");
          if (nota.Numero.empty()) nota.Numero = campo("numero_nfe");
          const rtl::TDateTime emissao = rtl::StrToDate(campo("data_nfse")) + rtl::StrToTime(campo("hora_nfse"));
          nota.DataEmissao = emissao;
          nota.Competencia = rtl::DateToStr(emissao);
          nota.dhRecebimento = emissao;
          if (nota.dhRecebimento == 0) nota.dhRecebimento = FDataRecebimentoLote;
          nota.Protocolo = campo("codigo_autenticidade");
          nota.Link = campo("link_nfse");
          nota.CodigoVerificacao = campo("cod_verificador_autenticidade");
          nota.XML = Leitor.Arquivo;
          nota.Situacao = campo("situacao_codigo_nfse");
          const std::string situacao = campo("situacao_descricao_nfse");
          if (situacao == "Emitida") {
            nota.Cancelada = snNao;
            nota.Status = srNormal;
          } else if (situacao == "Cancelada") {
            nota.Cancelada = snSim;
            nota.Status = srCancelado;
          }
          Resultado = true;
        }
        if (grupo(2, "rps")) {
          TLerListaNFSeCollectionItem& item = PrimeiraNota();
          item.NFSe.IdentificacaoRps.Numero = campo("nro_recibo_provisorio");
          ListaNFSe.ChaveNFeRPS.NumeroRPS = item.NFSe.IdentificacaoRps.Numero;
          item.NFSe.IdentificacaoRps.Serie = campo("serie_recibo_provisorio");
          ListaNFSe.ChaveNFeRPS.SerieRPS = item.NFSe.IdentificacaoRps.Serie;
        }
      }
      // IPM's answer to a login it does not know is that text alone, with no code; any other reply
      // without "retorno" holds nothing the reader can take, which the service tells as such.
      if (!grupo(1, "retorno") && ListaNFSe.MsgRetorno.Count() == 0 &&
          Leitor.Arquivo.find("Nao foi encontrado na tb.dcarq.unico a cidade(codmun) do Usuario:") != std::string::npos)
        NovaMensagem({}, "Usuário e/ou senha informados são inválidos");
    } catch (...) {
      Falha = TextoDaFalhaAtualNFSe();
      Resultado = false;
    }
  }

  if (Provedor == proGiap && grupo(1, "consultaResposta")) {
    if (campo("notaExiste") == "Sim") {
      // A note found is the one asked for only when the reply names its code: one of another
      // code, or naming none, answers nothing about the note asked for.
      const std::string pedido = rtl::Trim(CodigoVerificacaoPedido);
      const std::string trazido = rtl::Trim(campo("codigoVerificacao"));
      if (trazido.empty() || trazido != pedido) {
        NovaMensagem("X203", "Não foi retornado nenhuma NFSe. A resposta traz " +
                                 (trazido.empty() ? std::string("uma nota sem código de verificação")
                                                  : "a nota do código de verificação " + trazido) +
                                 ", não a do código " + pedido + " pedido.");
        Resultado = false;
      } else {
        ListaNFSe.ChaveNFeRPS.CodigoVerificacao = trazido;
        ListaNFSe.ChaveNFeRPS.Numero = campo("numeroNota");
        ListaNFSe.ChaveNFeRPS.Link.clear();
        ListaNFSe.Sucesso = "True";
      }
    } else {
      NovaMensagem("0", "Nota Não Existe");
      Resultado = false;
    }
  }

  if (Provedor == proiiBrasilv2 && grupo(1, "InformacoesNfse")) {
    TNFSe& nota = ListaNFSe.CompNFSe.New()->NFSe;
    nota.IdentificacaoRps.Numero = campo("NumeroRps");
    nota.IdentificacaoRps.Serie = campo("SerieRps");
    nota.Prestador.Cnpj = campo("Cnpj");
    nota.Numero = campo("NumeroNfse");
    nota.SeriePrestacao = campo("SerieNfse");
    nota.CodigoVerificacao = campo("CodigoVerificacao");
    nota.Link = campo("LinkNfse");
  }

  // WebFisco answers with items ("<item xsi:type=...>", their types taken off by the clean-up),
  // each with its status in "okk": "OK" with the note's number is the note the city issued, named
  // by its RPS; any other status is the refusal's text, with no code (WebFisco gives none).
  if (Provedor == proWebFisco) {
    for (int n = 1; grupo(1, "item", n); ++n) {
      const std::string situacao = rtl::Trim(campo("okk"));
      if (situacao != "OK") {
        NovaMensagem({}, situacao.empty() ? std::string("Resposta do WebFisco sem a situação (okk)") : situacao);
        continue;
      }
      if (rtl::Trim(campo("nfenumero")).empty()) continue;
      TNFSe& nota = ListaNFSe.CompNFSe.New()->NFSe;
      nota.Numero = rtl::Trim(campo("nfenumero"));
      nota.IdentificacaoRps.Numero = rtl::Trim(campo("nfenumerorps"));
      nota.CodigoVerificacao = rtl::Trim(campo("nfeautenticacao"));
      nota.Link = foundation::SubstituirTextoRapido(rtl::Trim(campo("nfelink")), "&amp;", "&");
      nota.PrestadorServico.IdentificacaoPrestador.Cnpj = rtl::Trim(campo("emitentecnpj"));
      nota.Cancelada = rtl::Utf8UpperCase(rtl::Trim(campo("nfestatus"))) == "SIM" ? snSim : snNao;
      nota.XML = Leitor.Grupo;
      // A note whose issue date cannot be read is no note the program can keep.
      if (!LerDataHoraWebFisco(campo("nfedata"), campo("nfehora"), nota.DataEmissao))
        NovaMensagem({}, "A NFS-e " + nota.Numero + " do WebFisco traz a data '" + rtl::Trim(campo("nfedata")) +
                                 " " + rtl::Trim(campo("nfehora")) + "', que não é uma data (nfedata, nfehora)");
    }
  }

  // Lencois answers the one note sent: every "Erro" of its "Erros" is a refusal (an empty one
  // too, never a success); without one, "Retorno" holds the link ("url") and the NFS-e issued
  // ("Nota"), read whole. A note that cannot be read is a refusal naming the element.
  if (Provedor == proLencois) {
    Leitor.Grupo = Leitor.Arquivo;
    if (grupo(1, "Erros")) {
      const std::string erros = Leitor.Grupo;
      int n = 1;
      for (; grupo(2, "Erro", n); ++n) {
        std::string codigo = rtl::Trim(campo("Codigo")), texto = rtl::Trim(campo("Descricao"));
        if (codigo.empty() && texto.empty()) texto = "O Lencois recusou a nota sem dizer por quê (Erro vazio)";
        NovaMensagem(std::move(codigo), std::move(texto));
      }
      // An "Erro" written empty ("<Erro/>") is a refusal too.
      if (n == 1 && erros.find("<Erro") != std::string::npos)
        NovaMensagem({}, "O Lencois recusou a nota sem dizer por quê (Erro vazio)");
    }
    Leitor.Grupo = Leitor.Arquivo;
    if (ListaNFSe.MsgRetorno.Count() == 0 && grupo(1, "Retorno")) {
      const std::string link = foundation::SubstituirTextoRapido(rtl::Trim(campo("url")), "&amp;", "&");
      if (grupo(2, "Nota")) {
        TNFSe lida;
        const std::string xml = Leitor.Grupo;
        if (const std::string falha = LerNfseLencois(xml, lida); !falha.empty()) {
          NovaMensagem({}, "A NFS-e devolvida pelo Lencois não pode ser lida: " + falha);
        } else {
          lida.Link = link;
          lida.XML = xml;
          ListaNFSe.CompNFSe.New()->NFSe = std::move(lida);
        }
      }
    }
  }

  if (Provedor == proSigIss && grupo(1, "RetornoNota")) {
    if (campo("Resultado") == "1") {
      TNFSe& nota = ListaNFSe.CompNFSe.New()->NFSe;
      nota.Numero = campo("Nota");
      nota.Link = campo("LinkImpressao");
      // The note's authenticity code, where the answer gives it (the code a taker checks it by).
      nota.CodigoVerificacao = campo("autenticidade");
    } else if (grupo(1, "DescricaoErros")) {
      Resultado = false;
      if (!campo("DescricaoErro").empty())
        NovaMensagem(campo("id"), campo("DescricaoProcesso") + ": " + campo("DescricaoErro"));
    } else {
      NovaMensagem("0", "Nota Não Existe");
      Resultado = false;
    }
  }

  // GeisWeb's refusals, in its send's answer as in its queries'.
  if (Provedor == proGeisWeb &&
      (grupo(1, "ConsultaLoteRpsResposta") || grupo(1, "ConsultaNfseResposta") || grupo(1, "EnviaLoteRpsResposta")) &&
      (grupo(2, "ConsultaLoteRpsResposta") || grupo(2, "ConsultaNfseResposta") || grupo(2, "EnviaLoteRpsResposta"))) {
    for (int n = 1; grupo(3, "Msg", n); ++n) NovaMensagem(campo("Erro"), campo("Status"));
  }

  if (Provedor == proAssessorPublico && grupo(2, "INCONSISTENCIA"))
    for (int n = 1; grupo(3, "ERRO", n); ++n) NovaMensagem({}, campo("ERRO"));
}

}  // namespace orvo::nfse_legacy
