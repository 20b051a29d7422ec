// boleto/ws/ws_caixa.cpp — the Caixa SOAP writer and reader.
#include "boleto/ws/ws_caixa.h"

#include <cctype>
#include <cmath>

#include "boleto/boleto.h"
#include "boleto/retorno_ws.h"
#include "foundation/util_xmlhtml.h"

namespace orvo::boleto {

namespace {

using dfe::TOrvoTipoCampo;

std::string PreencherCaixa(const std::string& texto, size_t largura) {
  if (texto.size() >= largura) return texto.substr(0, largura);
  return std::string(largura - texto.size(), '0') + texto;
}

std::string LetrasEDigitosCaixa(const std::string& texto) {
  std::string s;
  for (unsigned char c : texto)
    if (std::isalnum(c)) s.push_back(static_cast<char>(c));
  return s;
}

bool SoDigitosCaixa(const std::string& texto) {
  if (texto.empty()) return false;
  for (char c : texto)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string SemZerosAEsquerda(const std::string& digitos) {
  size_t i = digitos.find_first_not_of('0');
  return i == std::string::npos ? "0" : digitos.substr(i);
}

// "14" + nosso numero zero-padded (or cut) to 15.
std::string NossoNumeroCaixa(const std::string& nn) { return "14" + PreencherCaixa(nn, 15); }

// The operation as the services name it: the detail query is "CONSULTA_BOLETO".
std::string OperacaoCaixa(TOperacao operacao) {
  switch (operacao) {
    case tpInclui:
    case tpAltera:
    case tpBaixa:
      return OperacaoBoletoToTexto(operacao);
    case tpConsultaDetalhe:
      return "CONSULTA_BOLETO";
    default:
      return "";
  }
}

std::string MaiusculasCaixa(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

TEnderecoCaixa& EnderecoCaixa() {
  static TEnderecoCaixa endereco;
  return endereco;
}

std::string EspecieCaixa(const std::string& AEspecieDoc) {
  static const std::pair<const char*, const char*> kEspecies[] = {
      {"CH", "01"},  {"DM", "02"},  {"DMI", "03"}, {"DS", "04"},  {"DSI", "05"}, {"DR", "06"},  {"LC", "07"},
      {"NCC", "08"}, {"NCE", "09"}, {"NCI", "10"}, {"NCR", "11"}, {"NP", "12"},  {"NPR", "13"}, {"TM", "14"},
      {"TS", "15"},  {"NS", "16"},  {"RC", "17"},  {"FAT", "18"}, {"ND", "19"},  {"AP", "20"},  {"ME", "21"},
      {"PC", "22"},  {"NF", "23"},  {"DD", "24"},  {"CPR", "25"}};
  std::string especie = MaiusculasCaixa(AEspecieDoc);
  for (const auto& [sigla, codigo] : kEspecies)
    if (especie == sigla) return codigo;
  return "99";
}

std::string CodigoSituacaoCaixa(const std::string& ASituacao) {
  static const std::pair<const char*, const char*> kSituacoes[] = {
      {"EM ABERTO", "01"},          {"BAIXA POR DEVOLUCAO", "07"}, {"BAIXA POR ESTORNO", "07"},
      {"BAIXA POR PROTESTO", "13"}, {"ENVIADO AO CARTORIO", "02"}, {"LIQUIDADO NO CARTORIO", "10"},
      {"LIQUIDADO", "06"},          {"TITULO JA PAGO NO DIA", "06"}};
  std::string situacao = MaiusculasCaixa(ASituacao);
  for (const auto& [texto, codigo] : kSituacoes)
    if (situacao.find(texto) != std::string::npos) return codigo;
  return "";
}

std::string TBoletoW_Caixa::Autenticacao(TOrvoTitulo& ATitulo) {
  TOrvoCedente& c = FBoleto.Cedente();
  if (!SoDigitosCaixa(c.CodigoCedente))
    throw EOrvoBoletoWSException(NomeClasse() + ": CodigoCedente deve conter somente dígitos");
  std::string documento = LetrasEDigitosCaixa(c.CNPJCPF());
  if (!SoDigitosCaixa(documento))
    throw EOrvoBoletoWSException(NomeClasse() + ": CNPJCPF deve conter somente dígitos");
  std::string nn = ATitulo.NossoNumero();
  std::string texto = PreencherCaixa(SemZerosAEsquerda(c.CodigoCedente), 7) +
                      (nn.size() == 17 ? nn : NossoNumeroCaixa(nn));
  TOperacao operacao = FDFeSSL.Operacao;
  if (operacao == tpInclui || operacao == tpAltera) {
    long long centavos = std::llround(ATitulo.ValorDocumento().ToDouble() * 100);
    texto += rtl::FormatDateTime("ddmmyyyy", ATitulo.Vencimento()) + PreencherCaixa(std::to_string(centavos), 15);
  } else {
    texto += std::string(8, '0') + std::string(15, '0');
  }
  texto += PreencherCaixa(SemZerosAEsquerda(documento), 14);
  return GerarHashTexto(texto);
}

std::string TBoletoW_Caixa::DefinirAtributosEnvelope() {
  return "xmlns:soapenv=\"" + EnderecoCaixa().NamespaceEnvelope + "\"";
}

void TBoletoW_Caixa::DefinirServicoEAction() {
  TOperacao operacao = FDFeSSL.Operacao;
  if (operacao == tpConsulta)
    throw EOrvoBoletoWSException("Metodo tpConsulta nao Implementado utilizar tpConsultaDetalhe.");
  std::string caminho = operacao == tpConsultaDetalhe ? "sibar/ConsultaCobrancaBancaria/Boleto"
                                                      : "sibar/ManutencaoCobrancaBancaria/Boleto/Externo";
  FPURL->URLProducao = EnderecoCaixa().URLProducao;
  FPURL->SetPathURI(caminho);
  FPServico = FPURL->URLProducao + caminho;
  FPSoapAction = OperacaoCaixa(operacao);
}

void TBoletoW_Caixa::RootElement() {
  TOperacao operacao = FDFeSSL.Operacao;
  FPVersaoServico = FBoleto.Cedente().CedenteWS().IndicadorPix ? "3.2" : "3.0";
  if (operacao == tpConsultaDetalhe) FPVersaoServico = "5.4";
  std::string prefixo, declaracao;
  if (operacao == tpInclui || operacao == tpAltera || operacao == tpBaixa) {
    prefixo = "manutencaocobrancabancaria:";
    declaracao = "xmlns:manutencaocobrancabancaria=\"" + EnderecoCaixa().NamespaceManutencao + "\"";
  } else if (operacao == tpConsultaDetalhe) {
    prefixo = "consultacobrancabancaria:";
    declaracao = "xmlns:consultacobrancabancaria=\"" + EnderecoCaixa().NamespaceConsulta + "\"";
  }
  FDFeSSL.VersaoDF = FPVersaoServico;
  FPRootElement = prefixo + "SERVICO_ENTRADA " + declaracao + " xmlns:sib=\"" + EnderecoCaixa().NamespaceSibar + "\"";
  FPCloseRootElement = prefixo + "SERVICO_ENTRADA";
}

void TBoletoW_Caixa::GerarHeader() {
  dfe::TGerador& g = FGerador;
  TOrvoCedente& c = FBoleto.Cedente();
  g.wGrupo("sib:HEADER");
  g.wCampo(TOrvoTipoCampo::tcStr, "", "VERSAO", 1, 10, 1, FDFeSSL.VersaoDF);
  if (FTitulo) g.wCampo(TOrvoTipoCampo::tcStr, "", "AUTENTICACAO", 1, 64, 1, Autenticacao(*FTitulo));
  const std::string& usuario = c.CedenteWS().ClientID;
  g.wCampo(TOrvoTipoCampo::tcStr, "", "USUARIO_SERVICO", 1, 8, 1,
           usuario.empty() ? EnderecoCaixa().UsuarioServicoPadrao : usuario);
  g.wCampo(TOrvoTipoCampo::tcStr, "", "OPERACAO", 1, 50, 1, OperacaoCaixa(FDFeSSL.Operacao));
  g.wCampo(TOrvoTipoCampo::tcStr, "", "SISTEMA_ORIGEM", 1, 5, 1, "SIGCB");
  g.wCampo(TOrvoTipoCampo::tcStr, "", "UNIDADE", 1, 4, 1, c.Agencia());
  g.wCampo(TOrvoTipoCampo::tcStr, "", "DATA_HORA", 14, 14, 1, rtl::FormatDateTime("yyyymmddhhnnss", rtl::Now()));
  g.wGrupo("/sib:HEADER");
}

void TBoletoW_Caixa::GerarDados() {
  if (FTitulo == nullptr) return;
  dfe::TGerador& g = FGerador;
  TOperacao operacao = FDFeSSL.Operacao;
  std::string grupo = OperacaoCaixa(operacao);
  g.wGrupo("DADOS");
  if (grupo.empty()) {
    g.wGrupo("/DADOS");
    return;
  }
  g.wGrupo(grupo);
  g.wCampo(TOrvoTipoCampo::tcStr, "", "CODIGO_BENEFICIARIO", 7, 7, 1, FBoleto.Cedente().CodigoCedente);
  if (operacao == tpInclui || operacao == tpAltera)
    GerarTitulo(*FTitulo);
  else
    g.wCampo(TOrvoTipoCampo::tcStr, "", "NOSSO_NUMERO", 17, 17, 1, NossoNumeroCaixa(FTitulo->NossoNumero()));
  g.wGrupo("/" + grupo);
  g.wGrupo("/DADOS");
}

void TBoletoW_Caixa::GerarTitulo(TOrvoTitulo& t) {
  dfe::TGerador& g = FGerador;
  TOperacao operacao = FDFeSSL.Operacao;
  bool pix = FBoleto.Cedente().CedenteWS().IndicadorPix;
  auto texto = [&](const char* tag, int min, int max, const std::string& valor, int ocorrencia = 1) {
    g.wCampo(TOrvoTipoCampo::tcStr, "", tag, min, max, ocorrencia, valor);
  };
  auto data = [&](const char* tag, rtl::TDateTime valor) { g.wCampo(TOrvoTipoCampo::tcDat, "", tag, 10, 10, 1, valor); };
  auto dec2 = [&](const char* tag, double valor, int ocorrencia = 1) {
    g.wCampo(TOrvoTipoCampo::tcDe2, "", tag, 1, 15, ocorrencia, valor);
  };
  auto dec4 = [&](const char* tag, double valor) { g.wCampo(TOrvoTipoCampo::tcDe4, "", tag, 1, 15, 1, valor); };
  auto documento = [&](const std::string& cnpjcpf) {
    std::string d;
    for (char c : cnpjcpf)
      if (c >= '0' && c <= '9') d.push_back(c);
    if (d.size() > 11)
      texto("CNPJ", 14, 14, PreencherCaixa(d, 14));
    else
      texto("CPF", 11, 11, PreencherCaixa(d, 11));
  };
  g.wGrupo("TITULO");
  texto("NOSSO_NUMERO", 17, 17, NossoNumeroCaixa(t.NossoNumero()));
  if (pix) texto("TIPO", 7, 7, "HIBRIDO");
  texto("NUMERO_DOCUMENTO", 11, 11, t.NumeroDocumento);
  data("DATA_VENCIMENTO", t.Vencimento());
  dec2("VALOR", t.ValorDocumento().ToDouble());
  texto("TIPO_ESPECIE", 2, 2, EspecieCaixa(t.EspecieDoc));
  texto("FLAG_ACEITE", 1, 1, AceiteBoletoToTexto(t.Aceite));
  if (operacao == tpInclui) data("DATA_EMISSAO", t.DataDocumento);
  g.wGrupo("JUROS_MORA");
  texto("TIPO", 1, 20, CodigoJurosBoletoToTexto(t.CodigoMoraJuros));
  if (t.CodigoMoraJuros != cjIsento) data("DATA", t.DataMoraJuros);
  if (t.CodigoMoraJuros == cjTaxaMensal)
    dec4("PERCENTUAL", t.ValorMoraJuros);
  else
    dec2("VALOR", t.ValorMoraJuros);
  g.wGrupo("/JUROS_MORA");
  dec2("VALOR_ABATIMENTO", t.ValorAbatimento.ToDouble());
  g.wGrupo("POS_VENCIMENTO");
  if (t.CodigoNegativacao == cnProtestarCorrido || t.CodigoNegativacao == cnProtestarUteis) {
    texto("ACAO", 1, 10, "PROTESTAR");
    g.wCampo(TOrvoTipoCampo::tcInt, "", "NUMERO_DIAS", 1, 3, 1, t.DiasDeProtesto());
  } else {
    texto("ACAO", 1, 10, "DEVOLVER");
    int dias = t.DataBaixa > t.Vencimento()
                   ? static_cast<int>(static_cast<int64_t>(t.DataBaixa) - static_cast<int64_t>(t.Vencimento()))
                   : 0;
    g.wCampo(TOrvoTipoCampo::tcInt, "", "NUMERO_DIAS", 1, 3, 1, dias);
  }
  g.wGrupo("/POS_VENCIMENTO");
  if (operacao == tpInclui) texto("CODIGO_MOEDA", 1, 2, "9");
  TOrvoSacado& s = t.Sacado();
  g.wGrupo("PAGADOR");
  if (operacao == tpInclui) documento(s.CNPJCPF);
  texto(s.Pessoa == pFisica ? "NOME" : "RAZAO_SOCIAL", 1, 40, s.NomeSacado);
  g.wGrupo("ENDERECO");
  texto("LOGRADOURO", 1, 40, s.Logradouro);
  texto("BAIRRO", 1, 15, s.Bairro);
  texto("CIDADE", 1, 15, s.Cidade);
  texto("UF", 2, 2, s.UF);
  texto("CEP", 8, 8, s.CEP);
  g.wGrupo("/ENDERECO");
  g.wGrupo("/PAGADOR");
  TOrvoSacadoAvalista& a = s.SacadoAvalista();
  if (!a.CNPJCPF.empty()) {
    g.wGrupo("SACADOR_AVALISTA");
    documento(a.CNPJCPF);
    texto(a.Pessoa == pFisica ? "NOME" : "RAZAO_SOCIAL", 1, 40, a.NomeAvalista);
    g.wGrupo("/SACADOR_AVALISTA");
  }
  if (t.PercentualMulta > 0 && t.DataMulta > 0) {
    g.wGrupo("MULTA");
    data("DATA", t.DataMulta);
    if (t.MultaValorFixo)
      dec2("VALOR", t.PercentualMulta);
    else
      dec4("PERCENTUAL", t.PercentualMulta);
    g.wGrupo("/MULTA");
  }
  if (t.ValorDesconto.ToDouble() > 0) {
    auto desconto = [&](rtl::TDateTime quando, TOrvoTipoDesconto tipo, double valor) {
      g.wGrupo("DESCONTO");
      data("DATA", quando);
      if (tipo == tdValorFixoAteDataInformada)
        dec2("VALOR", valor);
      else
        dec4("PERCENTUAL", valor);
      g.wGrupo("/DESCONTO");
    };
    g.wGrupo("DESCONTOS");
    desconto(t.DataDesconto, t.TipoDesconto, t.ValorDesconto.ToDouble());
    if (t.ValorDesconto2.ToDouble() > 0 && !pix) desconto(t.DataDesconto2, t.TipoDesconto2, t.ValorDesconto2.ToDouble());
    g.wGrupo("/DESCONTOS");
  }
  dec2("VALOR_IOF", t.ValorIOF.ToDouble(), 0);
  texto("IDENTIFICACAO_EMPRESA", 1, 25, t.SeuNumero, 0);
  if (t.Mensagem().Count() > 0) {
    g.wGrupo("FICHA_COMPENSACAO");
    g.wGrupo("MENSAGENS");
    for (int i = 0; i < t.Mensagem().Count(); ++i) texto("MENSAGEM", 1, 40, t.Mensagem()[i], 0);
    g.wGrupo("/MENSAGENS");
    g.wGrupo("/FICHA_COMPENSACAO");
  }
  if (!t.Instrucao1.empty()) {
    g.wGrupo("RECIBO_PAGADOR");
    g.wGrupo("MENSAGENS");
    texto("MENSAGEM", 1, 40, t.Instrucao1, 0);
    if (!t.Instrucao2.empty()) texto("MENSAGEM", 1, 40, t.Instrucao2, 0);
    if (!t.Instrucao3.empty()) texto("MENSAGEM", 1, 40, t.Instrucao3, 0);
    g.wGrupo("/MENSAGENS");
    g.wGrupo("/RECIBO_PAGADOR");
  }
  if (t.QtdePagamentoParcial == 0) t.QtdePagamentoParcial = 1;
  g.wGrupo("PAGAMENTO");
  g.wCampo(TOrvoTipoCampo::tcInt, "", "QUANTIDADE_PERMITIDA", 1, 2, 0, t.QtdePagamentoParcial);
  texto("TIPO", 1, 20, TipoPagamentoBoletoToTexto(t.TipoPagamento));
  if (t.ValorMinPagamento.ToDouble() > 0 || t.ValorMaxPagamento.ToDouble() > 0) {
    dec2("VALOR_MINIMO", t.ValorMinPagamento.ToDouble());
    dec2("VALOR_MAXIMO", t.ValorMaxPagamento.ToDouble());
  } else {
    dec4("PERCENTUAL_MINIMO", t.PercentualMinPagamento.ToDouble());
    dec4("PERCENTUAL_MAXIMO", t.PercentualMaxPagamento.ToDouble());
  }
  g.wGrupo("/PAGAMENTO");
  g.wGrupo("/TITULO");
}

void TBoletoW_Caixa::DefinirEnvelopeSoap() {
  const std::string& p = FPSoapVersion;
  FPEnvelopeSoap = "<" + p + ":Envelope " + FPSoapEnvelopeAtributtes + "><" + p + ":Body>" +
                   foundation::TirarPrologoXml(FPDadosMsg) + "</" + p + ":Body></" + p + ":Envelope>";
}

bool TRetornoEnvio_Caixa::RetornoEnvio(int AIndex) {
  std::string corpo = foundation::ConteudoDaTagXmlComPrefixo(FRetWS, "soapenv:Body");
  size_t i = corpo.find_first_not_of(" \t\r\n");
  size_t f = corpo.find_last_not_of(" \t\r\n");
  FRetWS = i == std::string::npos ? "" : corpo.substr(i, f - i + 1);
  return TRetornoEnvioSOAP::RetornoEnvio(AIndex);
}

bool TRetornoEnvio_Caixa::LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) {
  try {
    std::string texto = FLeitor.Arquivo;
    for (size_t p; (p = texto.find("sibar_base:")) != std::string::npos;) texto.erase(p, 11);
    FLeitor.Arquivo = texto;
    FLeitor.Grupo = texto;
    ARetornoWS.HTTPResultCode = FHTTPResultCode;
    ARetornoWS.JSONEnvio = FEnvWS;
    ARetornoWS.Header().Operacao = FOrvoBoleto.Configuracoes().WebService().Operacao;
    auto str = [&](const char* tag) { return rtl::VarToStr(FLeitor.rCampo(TOrvoTipoCampo::tcStr, tag)); };
    auto dat = [&](const char* tag) { return rtl::VarToDateTime(FLeitor.rCampo(TOrvoTipoCampo::tcDat, tag)); };
    auto num = [&](const char* tag) { return rtl::VarToDouble(FLeitor.rCampo(TOrvoTipoCampo::tcDe2, tag)); };
    auto inteiro = [&](const char* tag) { return static_cast<int>(rtl::VarToInt64(FLeitor.rCampo(TOrvoTipoCampo::tcInt, tag))); };
    bool ok = false;
    ARetornoWS.CodRetorno = str("COD_RETORNO");
    ARetornoWS.OriRetorno = str("ORIGEM_RETORNO");
    ARetornoWS.MsgRetorno = str("MSG_RETORNO");
    if (!FLeitor.rExtrai(1, "HEADER").empty()) {
      TOrvoBoletoHeader& h = ARetornoWS.Header();
      h.Versao = str("VERSAO");
      h.Autenticacao = str("AUTENTICACAO");
      h.Usuario_Servico = str("USUARIO_SERVICO");
      h.Usuario = str("USUARIO");
      h.Operacao = TextoToOperacaoBoleto(ok, str("OPERACAO"));
      h.Indice = inteiro("INDICE");
      h.Sistema_Origem = str("SISTEMA_ORIGEM");
      std::string unidade = str("UNIDADE");
      if (!unidade.empty()) h.SetAgencia(std::to_string(std::atoll(unidade.c_str())));
      h.Id_Origem = str("IDENTIFICADOR_ORIGEM");
      h.Data_Hora = rtl::VarToDateTime(FLeitor.rCampo(TOrvoTipoCampo::tcDatHor, "DATA_HORA"));
      h.Id_Processo = str("ID_PROCESSO");
    }
    FLeitor.Grupo = texto;
    if (!FLeitor.rExtrai(1, "DADOS").empty()) {
      std::string dados = FLeitor.Grupo;
      TOrvoBoletoDadosRet& d = ARetornoWS.DadosRet();
      d.Excecao = str("EXCECAO");
      if (!FLeitor.rExtrai(2, "CONTROLE_NEGOCIAL").empty()) {
        d.ControleNegocial().OriRetorno = str("ORIGEM_RETORNO");
        d.ControleNegocial().CodRetorno = str("COD_RETORNO");
        d.ControleNegocial().NSU = str("NSU");
        if (!FLeitor.rExtrai(3, "MENSAGENS").empty()) d.ControleNegocial().Retorno = str("RETORNO");
      }
      FLeitor.Grupo = dados;
      if (!FLeitor.rExtrai(2, "COMPROVANTE").empty()) {
        d.Comprovante().Data = dat("DATA");
        d.Comprovante().Hora = str("HORA");
      }
      bool pix = FOrvoBoleto.Cedente().CedenteWS().IndicadorPix;
      for (const char* grupo : {"INCLUI_BOLETO", "BAIXA_BOLETO", "ALTERA_BOLETO"}) {
        FLeitor.Grupo = dados;
        if (FLeitor.rExtrai(2, grupo).empty()) continue;
        d.IDBoleto().CodBarras = str("CODIGO_BARRAS");
        d.IDBoleto().LinhaDig = str("LINHA_DIGITAVEL");
        d.IDBoleto().NossoNum = str("NOSSO_NUMERO");
        d.IDBoleto().URL = str("URL");
        if (pix) d.TituloRet().EMV = str("QRCODE");
        break;
      }
      FLeitor.Grupo = dados;
      if (!FLeitor.rExtrai(2, "CONSULTA_BOLETO").empty() && !FLeitor.rExtrai(3, "TITULO").empty()) {
        std::string titulo = FLeitor.Grupo;
        TOrvoBoletoTituloRet& r = d.TituloRet();
        std::string situacao = str("SITUACAO");
        d.ControleNegocial().Retorno = situacao;
        r.EstadoTituloCobranca = situacao;
        r.CodigoEstadoTituloCobranca = CodigoSituacaoCaixa(situacao);
        r.NumeroDocumento = str("NUMERO_DOCUMENTO");
        r.Vencimento = dat("DATA_VENCIMENTO");
        r.ValorDocumento = num("VALOR");
        r.EspecieDoc = str("TIPO_ESPECIE");
        r.Aceite = TextoToAceiteBoleto(ok, str("FLAG_ACEITE"));
        r.DataDocumento = dat("DATA_EMISSAO");
        r.DataRegistro = r.DataDocumento;
        r.ValorAbatimento = num("VALOR_ABATIMENTO");
        r.EspecieMod = std::to_string(inteiro("CODIGO_MOEDA"));
        r.ValorIOF = num("VALOR_IOF");
        r.SeuNumero = str("IDENTIFICACAO_EMPRESA");
        r.CodBarras = str("CODIGO_BARRAS");
        r.LinhaDig = str("LINHA_DIGITAVEL");
        r.URL = str("URL");
        r.ValorPago = num("VALOR_PAGO");
        r.DataCredito = rtl::VarToDateTime(FLeitor.rCampo(TOrvoTipoCampo::tcDatHor, "DATA_HORA_PAGAMENTO"));
        r.DataBaixa = r.DataCredito;
        if (pix) r.EMV = str("QRCODE");
        if (!FLeitor.rExtrai(4, "JUROS_MORA").empty()) {
          r.CodigoMoraJuros = TextoToCodigoJurosBoleto(ok, str("TIPO"));
          r.DataMoraJuros = dat("DATA");
          r.ValorMoraJuros = r.CodigoMoraJuros != cjValorDia ? num("PERCENTUAL") : num("VALOR");
        }
        FLeitor.Grupo = titulo;
        if (!FLeitor.rExtrai(4, "POS_VENCIMENTO").empty()) {
          r.CodigoNegativacao = TextoToCodigoNegativacaoBoleto(ok, str("ACAO"));
          r.DiasDeProtesto = inteiro("NUMERO_DIAS");
        }
        FLeitor.Grupo = titulo;
        if (!FLeitor.rExtrai(4, "PAGADOR").empty()) {
          std::string doc = str("CNPJ");
          r.Sacado().CNPJCPF = doc.empty() ? str("CPF") : doc;
          std::string nome = str("NOME");
          r.Sacado().NomeSacado = nome.empty() ? str("RAZAO_SOCIAL") : nome;
          if (!FLeitor.rExtrai(5, "ENDERECO").empty()) {
            r.Sacado().Logradouro = str("LOGRADOURO");
            r.Sacado().Bairro = str("BAIRRO");
            r.Sacado().Cidade = str("CIDADE");
            r.Sacado().UF = str("UF");
            r.Sacado().CEP = str("CEP");
          }
        }
        FLeitor.Grupo = titulo;
        if (!FLeitor.rExtrai(4, "SACADOR_AVALISTA").empty()) {
          std::string doc = str("CNPJ");
          r.SacadoAvalista().CNPJCPF = doc.empty() ? str("CPF") : doc;
          std::string nome = str("NOME");
          r.SacadoAvalista().NomeAvalista = nome.empty() ? str("RAZAO_SOCIAL") : nome;
        }
        FLeitor.Grupo = titulo;
        if (!FLeitor.rExtrai(4, "MULTA").empty()) {
          r.DataMulta = dat("DATA");
          r.PercentualMulta = num("VALOR");
          r.CodigoMulta = cmValorFixo;
          if (r.PercentualMulta == 0) {
            r.PercentualMulta = num("PERCENTUAL");
            r.CodigoMulta = cmPercentual;
          }
        }
        FLeitor.Grupo = titulo;
        if (!FLeitor.rExtrai(4, "DESCONTOS").empty()) {
          std::string descontos = FLeitor.Grupo;
          if (!FLeitor.rExtrai(5, "DESCONTO", "", 1).empty()) {
            r.DataDesconto = dat("DATA");
            r.ValorDesconto = num("VALOR");
            if (r.ValorDesconto.ToDouble() != 0) r.CodigoDesconto = cdValorFixo;
          }
          FLeitor.Grupo = descontos;
          if (!FLeitor.rExtrai(5, "DESCONTO", "", 2).empty()) {
            r.DataDesconto2 = dat("DATA");
            r.ValorDesconto2 = num("VALOR");
          }
        }
        FLeitor.Grupo = titulo;
        if (!FLeitor.rExtrai(4, "FICHA_COMPENSACAO").empty() && !FLeitor.rExtrai(5, "MENSAGENS").empty()) {
          std::string mensagens = FLeitor.Grupo;
          for (int i = 1;; ++i) {
            FLeitor.Grupo = mensagens;
            std::string m = FLeitor.rExtrai(6, "MENSAGEM", "", i);
            if (m.empty()) break;
            r.Mensagem().Add(foundation::TextoSemTags(m));
          }
        }
        FLeitor.Grupo = titulo;
        if (!FLeitor.rExtrai(4, "RECIBO_PAGADOR").empty() && !FLeitor.rExtrai(5, "MENSAGENS").empty()) {
          std::string mensagens = FLeitor.Grupo;
          std::string* destinos[] = {&r.Instrucao1, &r.Instrucao2, &r.Instrucao3};
          for (int i = 0; i < 3; ++i) {
            FLeitor.Grupo = mensagens;
            std::string m = FLeitor.rExtrai(6, "MENSAGEM", "", i + 1);
            if (m.empty()) break;
            *destinos[i] = foundation::TextoSemTags(m);
          }
        }
        FLeitor.Grupo = titulo;
        if (!FLeitor.rExtrai(4, "PAGAMENTO").empty()) {
          r.QtdePagamentoParcial = inteiro("QUANTIDADE_PERMITIDA");
          r.TipoPagamento = TextoToTipoPagamentoBoleto(ok, str("TIPO"));
          r.ValorMinPagamento = num("VALOR_MINIMO");
          r.ValorMaxPagamento = num("VALOR_MAXIMO");
          r.PercentualMinPagamento = num("PERCENTUAL_MINIMO");
          r.PercentualMaxPagamento = num("PERCENTUAL_MAXIMO");
        }
      }
    }
    return true;
  } catch (const std::exception& e) {
    return LeituraFalhou(e);
  }
}

std::vector<std::string> TRetornoEnvio_Caixa::ElementosEsperados(TOperacao AOperacao) const {
  if (AOperacao == tpInclui) return {"NOSSO_NUMERO", "LINHA_DIGITAVEL", "CODIGO_BARRAS"};
  if (AOperacao == tpConsultaDetalhe) return {"SITUACAO", "LINHA_DIGITAVEL", "CODIGO_BARRAS"};
  return {};
}

}  // namespace orvo::boleto
