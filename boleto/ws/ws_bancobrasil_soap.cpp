// boleto/ws/ws_bancobrasil_soap.cpp — the Banco do Brasil SOAP writer and reader.
#include "boleto/ws/ws_bancobrasil_soap.h"

#include <cctype>

#include "boleto/boleto.h"
#include "boleto/retorno_ws.h"
#include "foundation/util_xmlhtml.h"

namespace orvo::boleto {

namespace {

using dfe::TOrvoTipoCampo;

std::string DataBB(rtl::TDateTime data) { return data == 0 ? "" : rtl::FormatDateTime("dd.mm.yyyy", data); }

std::string PreencherBB(const std::string& texto, size_t largura) {
  if (texto.size() >= largura) return texto.substr(0, largura);
  return std::string(largura - texto.size(), '0') + texto;
}

std::string LetrasEDigitosBB(const std::string& texto) {
  std::string s;
  for (unsigned char c : texto)
    if (std::isalnum(c)) s.push_back(static_cast<char>(std::toupper(c)));
  return s;
}

bool EmBranco(const std::string& texto) { return texto.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

TEnderecoBancoBrasilSOAP& EnderecoBancoBrasilSOAP() {
  static TEnderecoBancoBrasilSOAP endereco;
  return endereco;
}

int EspecieBancoBrasilSOAP(const std::string& AEspecieDoc) {
  static const std::pair<const char*, int> kEspecies[] = {
      {"CH", 1},  {"DM", 2},  {"DMI", 3}, {"DS", 4},  {"DSI", 5},  {"DR", 6},  {"LC", 7},  {"NCC", 8},
      {"NCE", 9}, {"NCI", 10}, {"NCR", 11}, {"NP", 12}, {"NPR", 13}, {"TM", 14}, {"TS", 15}, {"NS", 16},
      {"RC", 17}, {"FAT", 18}, {"ND", 19}, {"AP", 20}, {"ME", 21},  {"PC", 22}};
  for (const auto& [especie, numero] : kEspecies)
    if (AEspecieDoc == especie) return numero;
  if (AEspecieDoc.empty() || AEspecieDoc.size() > 9) return 0;
  int numero = 0;
  for (char c : AEspecieDoc) {
    if (c < '0' || c > '9') return 0;
    numero = numero * 10 + (c - '0');
  }
  return numero;
}

TBoletoW_BancoBrasil::TBoletoW_BancoBrasil(TBoletoWS& ABoletoWS) : TBoletoWSSOAP(ABoletoWS) {
  Iniciar();
  if (FOAuth->Ambiente() == tawsProducao)
    FOAuth->URL().URLProducao = EnderecoBancoBrasilSOAP().URLOAuthProducao;
  else
    FOAuth->URL().URLHomologacao = EnderecoBancoBrasilSOAP().URLOAuthHomologacao;
  FOAuth->URL().SetPathURI("oauth/token");
}

std::string TBoletoW_BancoBrasil::DefinirAtributosEnvelope() {
  return "xmlns:soapenv=\"" + EnderecoBancoBrasilSOAP().NamespaceEnvelope + "\" xmlns:sch=\"" +
         EnderecoBancoBrasilSOAP().NamespaceRegistro + "\"";
}

void TBoletoW_BancoBrasil::DefinirURL() {
  DefinirServicoEAction();
  Authorization();
  FPVersaoServico = FDFeSSL.VersaoDF;
}

void TBoletoW_BancoBrasil::DefinirServicoEAction() {
  if (FDFeSSL.Operacao != tpInclui)
    throw EOrvoBoletoWSException(NomeClasse() + "Operação " + OperacaoBoletoToTexto(FDFeSSL.Operacao) +
                                 " nao Implementado para este Banco");
  FPURL->URLProducao = EnderecoBancoBrasilSOAP().URLProducao;
  FPURL->URLHomologacao = EnderecoBancoBrasilSOAP().URLHomologacao;
  FPURL->SetPathURI("registrarBoleto");
  FPServico = FPURL->GetURL();
  FPSoapAction = "registrarBoleto";
}

void TBoletoW_BancoBrasil::Authorization() {
  if (!FOAuth) return;
  FOAuth->SetGrantType("client_credentials");
  FOAuth->ParamsOAuth = "grant_type=" + FOAuth->GrantType() + "&scope=" + FOAuth->Scope();
  if (!FOAuth->GerarToken())
    throw EOrvoBoletoWSException(NomeClasse() + "Erro ao gerar token de Autenticação: " + FOAuth->ErroComunicacao());
  FPAuthorization = "Authorization: Bearer " + FOAuth->Token();
}

void TBoletoW_BancoBrasil::DefinirEnvelopeSoap() {
  FPEnvelopeSoap = "<soapenv:Envelope " + FPSoapEnvelopeAtributtes + "><soapenv:Header/><soapenv:Body>" +
                   foundation::TirarPrologoXml(FPDadosMsg) + "</soapenv:Body></soapenv:Envelope>";
}

void TBoletoW_BancoBrasil::GerarDados() {
  if (FTitulo == nullptr) return;
  dfe::TGerador& g = FGerador;
  g.wGrupo("sch:requisicao");
  if (FDFeSSL.Operacao != tpInclui)
    throw EOrvoBoletoWSException("TOrvoTituloOperação " + OperacaoBoletoToTexto(FDFeSSL.Operacao) +
                                 " nao Implementado para este Banco");
  TOrvoTitulo& t = *FTitulo;
  TOrvoCedente& c = FBoleto.Cedente();
  auto texto = [&](const char* tag, int min, int max, const std::string& valor) {
    g.wCampo(TOrvoTipoCampo::tcStr, "", std::string("sch:") + tag, min, max, 1, valor);
  };
  auto decimal = [&](TOrvoTipoCampo tipo, const char* tag, int min, int max, double valor) {
    g.wCampo(tipo, "", std::string("sch:") + tag, min, max, 1, valor);
  };
  auto inteiro = [&](const char* tag, int min, int max, int valor) {
    g.wCampo(TOrvoTipoCampo::tcInt, "", std::string("sch:") + tag, min, max, 1, valor);
  };
  texto("numeroConvenio", 1, 9, c.Convenio);
  texto("numeroCarteira", 1, 4, t.Carteira());
  texto("numeroVariacaoCarteira", 1, 4, c.Modalidade);
  texto("codigoModalidadeTitulo", 1, 1, c.CaracTitulo == tcVinculada ? "4" : "1");
  texto("dataEmissaoTitulo", 10, 10, DataBB(t.DataDocumento));
  texto("dataVencimentoTitulo", 10, 10, DataBB(t.Vencimento()));
  decimal(TOrvoTipoCampo::tcDe2, "valorOriginalTitulo", 1, 15, t.ValorDocumento().ToDouble());
  std::string tipoDesconto = t.ValorDesconto.ToDouble() <= 0 ? "0"
                             : (t.TipoDesconto == tdValorAntecipacaoDiaCorrido ||
                                t.TipoDesconto == tdValorAntecipacaoDiaUtil)
                                 ? "3"
                                 : "2";
  texto("codigoTipoDesconto", 1, 1, tipoDesconto);
  if (tipoDesconto != "0") texto("dataDescontoTitulo", 10, 10, DataBB(t.DataDesconto));
  if (tipoDesconto == "3") decimal(TOrvoTipoCampo::tcDe2, "valorDescontoTitulo", 1, 15, t.ValorDesconto.ToDouble());
  if (tipoDesconto == "2") decimal(TOrvoTipoCampo::tcDe4, "percentualDescontoTitulo", 1, 15, t.ValorDesconto.ToDouble());
  decimal(TOrvoTipoCampo::tcDe2, "valorAbatimentoTitulo", 1, 15, t.ValorAbatimento.ToDouble());
  if (t.DiasDeProtesto() > 0) inteiro("quantidadeDiaProtesto", 1, 3, t.DiasDeProtesto());
  int tipoJuros = t.CodigoMoraJuros == cjValorDia ? 1 : t.CodigoMoraJuros == cjTaxaMensal ? 2
                                                      : t.CodigoMoraJuros == cjIsento     ? 3
                                                                                          : 0;
  inteiro("codigoTipoJuroMora", 1, 1, tipoJuros);
  if (tipoJuros == 2)
    decimal(TOrvoTipoCampo::tcDe2, "percentualJuroMoraTitulo", 1, 5, t.ValorMoraJuros);
  else
    decimal(TOrvoTipoCampo::tcDe2, "valorJuroMoraTitulo", 1, 19, t.ValorMoraJuros);
  int tipoMulta = (t.PercentualMulta > 0 && t.DataMulta > 0) ? (t.MultaValorFixo ? 1 : 2) : 0;
  inteiro("codigoTipoMulta", 1, 1, tipoMulta);
  if (tipoMulta != 0) texto("dataMultaTitulo", 10, 10, DataBB(t.DataMulta));
  if (tipoMulta == 1) decimal(TOrvoTipoCampo::tcDe2, "valorMultaTitulo", 1, 19, t.PercentualMulta);
  if (tipoMulta == 2) decimal(TOrvoTipoCampo::tcDe2, "percentualMultaTitulo", 1, 7, t.PercentualMulta);
  texto("codigoAceiteTitulo", 1, 1, t.Aceite == atSim ? "A" : "N");
  texto("codigoTipoTitulo", 1, 4, std::to_string(EspecieBancoBrasilSOAP(t.EspecieDoc)));
  texto("textoDescricaoTipoTitulo", 0, 30, t.EspecieDoc);
  texto("indicadorPermissaoRecebimentoParcial", 1, 1, t.TipoPagamento == tpNao_Aceita_Valor_Divergente ? "N" : "S");
  texto("textoNumeroTituloBeneficiario", 1, 15, t.SeuNumero);
  texto("textoCampoUtilizacaoBeneficiario", 1, 25, c.CodigoCedente);
  texto("codigoTipoContaCaucao", 1, 1, "0");
  texto("textoNumeroTituloCliente", 1, 20, "000" + PreencherBB(c.Convenio, 7) + PreencherBB(t.NossoNumero(), 10));
  if (t.Mensagem().Count() > 0) {
    std::string mensagem;
    for (int i = 0; i < t.Mensagem().Count(); ++i) mensagem += (i ? "\r\n" : "") + t.Mensagem()[i];
    texto("textoMensagemBloquetoOcorrencia", 0, 220, mensagem);
  }
  TOrvoSacado& s = t.Sacado();
  texto("codigoTipoInscricaoPagador", 1, 1, s.Pessoa == pFisica ? "1" : "2");
  texto("numeroInscricaoPagador", 0, 15, LetrasEDigitosBB(s.CNPJCPF));
  texto("nomePagador", 0, 60, s.NomeSacado);
  texto("textoEnderecoPagador", 0, 60, s.Logradouro);
  texto("numeroCepPagador", 0, 8, s.CEP);
  texto("nomeMunicipioPagador", 0, 20, s.Cidade);
  texto("nomeBairroPagador", 0, 20, s.Bairro);
  texto("siglaUfPagador", 0, 2, s.UF);
  if (!EmBranco(s.Fone)) texto("textoNumeroTelefonePagador", 0, 12, s.Fone);
  TOrvoSacadoAvalista& a = s.SacadoAvalista();
  if (!EmBranco(a.CNPJCPF)) {
    texto("codigoTipoInscricaoAvalista", 1, 1, a.Pessoa == pFisica ? "1" : "2");
    texto("numeroInscricaoAvalista", 0, 15, LetrasEDigitosBB(a.CNPJCPF));
    texto("nomeAvalistaTitulo", 0, 60, a.NomeAvalista);
  }
  const std::string& chave = c.CedenteWS().KeyUser;
  texto("codigoChaveUsuario", 1, 8, chave.empty() ? EnderecoBancoBrasilSOAP().ChaveUsuarioPadrao : chave);
  texto("codigoTipoCanalSolicitacao", 1, 1, "5");
  g.wGrupo("/sch:requisicao");
}

bool TRetornoEnvio_BancoBrasil::RetornoEnvio(int AIndex) {
  std::string corpo = foundation::ConteudoDaTagXmlComPrefixo(FRetWS, "SOAP-ENV:Body");
  size_t i = corpo.find_first_not_of(" \t\r\n");
  size_t f = corpo.find_last_not_of(" \t\r\n");
  FRetWS = i == std::string::npos ? "" : corpo.substr(i, f - i + 1);
  return TRetornoEnvioSOAP::RetornoEnvio(AIndex);
}

bool TRetornoEnvio_BancoBrasil::LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) {
  try {
    std::string texto = FLeitor.Arquivo;
    for (size_t p; (p = texto.find("ns0:")) != std::string::npos;) texto.erase(p, 4);
    FLeitor.Arquivo = texto;
    FLeitor.Grupo = texto;
    if (!FLeitor.rExtrai(1, "resposta").empty()) {
      auto campo = [&](const char* tag) { return rtl::VarToStr(FLeitor.rCampo(dfe::TOrvoTipoCampo::tcStr, tag)); };
      ARetornoWS.HTTPResultCode = FHTTPResultCode;
      ARetornoWS.JSONEnvio = FEnvWS;
      ARetornoWS.Header().Operacao = FOrvoBoleto.Configuracoes().WebService().Operacao;
      ARetornoWS.CodRetorno = campo("codigoRetornoPrograma");
      ARetornoWS.OriRetorno = campo("nomeProgramaErro");
      ARetornoWS.MsgRetorno = campo("textoMensagemErro");
      ARetornoWS.DadosRet().Excecao = campo("numeroPosicaoErroPrograma");
      ARetornoWS.DadosRet().ControleNegocial().OriRetorno = campo("codigoCliente");
      ARetornoWS.DadosRet().ControleNegocial().CodRetorno = campo("numeroContratoCobranca");
      ARetornoWS.DadosRet().IDBoleto().CodBarras = campo("codigoBarraNumerico");
      ARetornoWS.DadosRet().IDBoleto().LinhaDig = campo("linhaDigitavel");
      ARetornoWS.DadosRet().IDBoleto().NossoNum = campo("textoNumeroTITULOCobrancaBb");
    }
    return true;
  } catch (const std::exception& e) {
    return LeituraFalhou(e);
  }
}

std::vector<std::string> TRetornoEnvio_BancoBrasil::ElementosEsperados(TOperacao AOperacao) const {
  if (AOperacao == tpInclui) return {"textoNumeroTITULOCobrancaBb", "linhaDigitavel", "codigoBarraNumerico"};
  return {};
}

}  // namespace orvo::boleto
