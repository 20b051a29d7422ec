// ecf/epson/epson_protocolo.cpp
#include "ecf/epson/epson_protocolo.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>

#include "ecf/ecf_class.h"
#include "platform/rtl/format.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {
namespace {

bool Escapavel(unsigned char c) { return c == 0x02 || c == 0x03 || (c >= 0x1A && c <= 0x1F); }

// A row holds its text, not a pointer to it: the table is then constant data the loader leaves
// alone at start, read only when a text is looked up. A text longer than the room fails the
// compilation.
struct ErroEpson {
  uint16_t chave;
  char texto[66];
};

// The printers' return codes by group: internal, state, frame and fields, hardware and paper,
// serial number, configuration, detail-tape memory, registers, fiscal day, limits, coupon,
// non-fiscal operations and reports, cheque and authentication.
constexpr ErroEpson kErrosEpson[] = {
    {0x0001, "Erro interno."},
    {0x0002, "Erro de inicialização do equipamento."},
    {0x0003, "Erro de procedimento interno."},
    {0x0101, "Comando inválido para estado atual."},
    {0x0102, "Comando inválido para documento atual."},
    {0x0106, "Comando aceito apenas fora de intervenção."},
    {0x0107, "Comando aceito apenas dentro de intervenção."},
    {0x0108, "Comando inválido durante processo de leitura."},
    {0x0109, "Exceço de intervenções."},
    {0x0201, "Comando com Frame inválido."},
    {0x0202, "Comando inválido."},
    {0x0203, "Campos em excesso."},
    {0x0204, "Campos em falta."},
    {0x0205, "Campo não opcional."},
    {0x0206, "Campo alfanumérico inválido."},
    {0x0207, "Campo alfabético inválido."},
    {0x0208, "Campo numérico inválido."},
    {0x0209, "Campo binário inválido."},
    {0x020A, "Campo imprimível inválido."},
    {0x020B, "Campo hexadecimal inválido."},
    {0x020C, "Campo data inválido."},
    {0x020D, "Campo hora inválido."},
    {0x020E, "Caracteres de formatação de impressão inválidos."},
    {0x020F, "Campo booleano inválido."},
    {0x0210, "Campo com tamanho inválido."},
    {0x0211, "Extensão de comando inválida."},
    {0x0212, "Código de barras não permitido."},
    {0x0213, "Atributos de impressão não permitidos."},
    {0x0214, "Atributos de impressão inválidos."},
    {0x0215, "Código de barras incorretamente definido."},
    {0x0216, "Comando inválido para a porta selecionada."},
    {0x0301, "Erro de hardware."},
    {0x0302, "Impressora não está pronta."},
    {0x0303, "Erro de impressão."},
    {0x0304, "Falta de papel."},
    {0x0305, "Pouco papel disponível."},
    {0x0306, "Erro na carga ou expulsão do papel."},
    {0x0307, "Característica não suportada pela impressora."},
    {0x0308, "Erro no display."},
    {0x0309, "Sequência de leitura inválida."},
    {0x030A, "Número da área de recorte inválido."},
    {0x030B, "Leitor não preparado."},
    {0x030C, "Qualidade de logotipo não suportada pela impressora."},
    {0x030E, "Erro na leitura do CMC-7."},
    {0x0401, "Número de série inválido."},
    {0x0402, "Requer dados de fiscalização já configurados."},
    {0x0501, "Data e hora não configuradas."},
    {0x0502, "Data inválida."},
    {0x0503, "Data em intervalo inválido."},
    {0x0504, "Nome do operador inválido."},
    {0x0505, "Número do caixa inválido."},
    {0x0508, "Dados de cabeçalho ou rodapé inválidos."},
    {0x0509, "Excesso de fiscalizações."},
    {0x050C, "Número máximo de meios de pagamento já definidos."},
    {0x050D, "Meio de pagamento já definido."},
    {0x050E, "Meio de pagamento inválido."},
    {0x050F, "Descrição do meio de pagamento inválida."},
    {0x0510, "Valor máximo de desconto inválido."},
    {0x0513, "Logotipo do usuário inválido."},
    {0x0514, "Sequência de logotipo inválida."},
    {0x0515, "Configuração do display inválida."},
    {0x0516, "Dados do CMC-7 inválidos."},
    {0x0517, "Campo de endereço inválido."},
    {0x0518, "Nome da loja não definido."},
    {0x0519, "Dados fiscais não definidos."},
    {0x051A, "Número sequencial do ECF inválido."},
    {0x051B, "Símbolos do GT inválidos: devem ser todos diferentes."},
    {0x051C, "Número do CNPJ inválido."},
    {0x051D, "Senha de fiscalização inválida."},
    {0x051E, "Último documento deve ser uma Redução Z."},
    {0x051F, "Símbolo da moeda igual ao já cadastrado."},
    {0x0520, "Identificação da alíquota não cadastrada."},
    {0x0521, "Alíquota não cadastrada."},
    {0x0601, "Memória de Fita-detalhe esgotada."},
    {0x0605, "Número de série invalido para a Memória de Fita-detalhe."},
    {0x0606, "Memória de Fita-detalhe não inicializada."},
    {0x0607, "Memória de Fita-detalhe já inicializada."},
    {0x0608, "Número de série da Memória de Fita-detalhe já utilizado."},
    {0x0609, "Memória de Fita-detalhe desconectada."},
    {0x0701, "Valor inválido para o número do registro."},
    {0x0702, "Valor inválido para o número do item."},
    {0x0703, "Intervalo inválido para a leitura da Memória de Fita-detalhe."},
    {0x0704, "Número de usuário inválido para a Memória de Fita-detalhe."},
    {0x0801, "Comando inválido com jornada fiscal fechada."},
    {0x0802, "Comando inválido com jornada fiscal aberta."},
    {0x0803, "Memória Fiscal esgotada."},
    {0x0804, "Jornada fiscal deve ser fechada."},
    {0x0805, "Não há meios de pagamento definidos."},
    {0x0806, "Excesso de meios de pagamento utilizados na jornada fiscal."},
    {0x0807, "Jornada fiscal sem movimento de vendas."},
    {0x0808, "Intervalo de jornada fiscal inválido."},
    {0x0809, "Existem mais dados para serem lidos."},
    {0x080A, "Não existem mais dados para serem lidos."},
    {0x080B, "Leitura X não pode ser emitida."},
    {0x080C, "Redução Z não pode ser emitida."},
    {0x080D, "Redução Z não pendente."},
    {0x080E, "Quantidade de Reduções Z excedida."},
    {0x080F, "Jornada fiscal não iniciada."},
    {0x0901, "Valor muito grande."},
    {0x0902, "Valor muito pequeno."},
    {0x0903, "Itens em excesso."},
    {0x0904, "Alíquotas em excesso."},
    {0x0905, "Descontos ou acréscimos em excesso."},
    {0x0906, "Meios de pagamento em excesso."},
    {0x0907, "Item não encontrado."},
    {0x0908, "Meio de pagamento não encontrado."},
    {0x0909, "Total nulo."},
    {0x090C, "Tipo de pagamento não definido."},
    {0x090F, "Alíquota não encontrada."},
    {0x0910, "Alíquota inválida."},
    {0x0911, "Excesso de meios de pagamento com CDC."},
    {0x0912, "Meio de pagamento com CDC já emitido."},
    {0x0913, "Meio de pagamento com CDC ainda não emitido."},
    {0x0914, "Leitura da Memória Fiscal – intervalo CRZ inválido."},
    {0x0915, "Leitura da Memória Fiscal – intervalo de datas inválido."},
    {0x0A01, "Operação não permitida após desconto ou acréscimo."},
    {0x0A02, "Operação não permitida após registro de pagamentos.s"},
    {0x0A03, "Tipo de item inválido."},
    {0x0A04, "Linha de descrição em branco."},
    {0x0A05, "Quantidade muito pequena."},
    {0x0A06, "Quantidade muito grande."},
    {0x0A07, "Total do item com valor muito alto."},
    {0x0A08, "Operação não permitida antes do registro de pagamentos."},
    {0x0A09, "Registro de pagamentos incompleto."},
    {0x0A0A, "Registro de pagamentos finalizado."},
    {0x0A0B, "Valor pago inválido."},
    {0x0A0C, "Valor de desconto ou acréscimo inválido."},
    {0x0A0E, "Valor não pode ser zero."},
    {0x0A0F, "Operação não permitida antes do registro de itens."},
    {0x0A11, "Cancelamento de desconto ou acréscimo somente para o item atual."},
    {0x0A12, "Não foi possível cancelar o último Cupom Fiscal."},
    {0x0A13, "Último Cupom Fiscal não encontrado."},
    {0x0A14, "Último Comprovante Não Fiscal não encontrado."},
    {0x0A15, "Cancelamento de CDC necessária."},
    {0x0A16, "Número do item no Cupom Fiscal inválido."},
    {0x0A17, "Operação somente permitida após subtotalização."},
    {0x0A18, "Operação somente permitida durante o registro de itens."},
    {0x0A19, "Operação não permitida em item com desconto ou acréscimo."},
    {0x0A1A, "Dígitos de quantidade inválidos."},
    {0x0A1B, "Dígitos de valor unitário inválidos."},
    {0x0A1C, "Não há desconto ou acréscimo a cancelar."},
    {0x0A1D, "Não há item a cancelar."},
    {0x0A1E, "Desconto ou acréscimo somente no item atual."},
    {0x0A1F, "Desconto ou acréscimo já efetuado."},
    {0x0A20, "Desconto ou acréscimo nulo não permitido."},
    {0x0A21, "Valor unitário inválido."},
    {0x0A22, "Quantidade inválida."},
    {0x0A23, "Código do item inválido."},
    {0x0A24, "Descrição inválida."},
    {0x0A25, "Operação de desconto ou acréscimo não permitida."},
    {0x0A26, "Mensagem promocional já impressa."},
    {0x0A27, "Mensagem promocional não pode ser impressa."},
    {0x0A28, "Dados do consumidor já impressos."},
    {0x0A29, "Dados do consumidor somente no início ou no fim do documento."},
    {0x0A2A, "Dados do consumidor somente no início do documento."},
    {0x0A2B, "Comando inválido para o item."},
    {0x0E01, "Número de linhas em documento excedido."},
    {0x0E02, "Número do relatório inválido."},
    {0x0E03, "Operação não permitida após registro de itens."},
    {0x0E04, "Registro de valor nulo não permitido."},
    {0x0E05, "Não há desconto a cancelar."},
    {0x0E06, "Não há acréscimo a cancelar."},
    {0x0E07, "Operação somente permitida após subtotalização."},
    {0x0E08, "Operação somente permitida durante o registro de itens."},
    {0x0E09, "Operação Não Fiscal inválida."},
    {0x0E0A, "Último Comprovante Não Fiscal não encontrado."},
    {0x0E0B, "Meio de pagamento não encontrado."},
    {0x0E0C, "Não foi possível imprimir nova via."},
    {0x0E0D, "Não foi possível realizar a reimpressão."},
    {0x0E0E, "Não foi possível imprimir nova parcela."},
    {0x0E0F, "Não há mais parcelas a imprimir."},
    {0x0E10, "Registro de item Não Fiscal inválido."},
    {0x0E11, "Desconto ou acréscimo já efetuado."},
    {0x0E12, "Valor de desconto ou acréscimo inválido."},
    {0x0E13, "Não foi possível cancelar o item."},
    {0x0E14, "Itens em excesso."},
    {0x0E15, "Operação Não Fiscal inexistente."},
    {0x0E16, "Operação Não Fiscal já cadastrada."},
    {0x0E17, "Relatórios Gerenciais em excesso."},
    {0x0E18, "Relatório Gerencial inexistente."},
    {0x0E19, "Relatório Gerencial já cadastrado."},
    {0x0E1A, "Operação não permitida em Relatório Gerencial."},
    {0x0E1B, "Comprovante de crédito ou débito não emitido."},
    {0x0E1C, "Estorno de comprovante de crédito ou débito não permitido."},
    {0x0E1D, "Operações Não Fiscais em excesso."},
    {0x0E1E, "Descrição da operação Não Fiscal inválida."},
    {0x1201, "Configuração de cheque não registrada."},
    {0x1202, "Configuração de cheque não encontrada."},
    {0x1203, "Valor do cheque inválido."},
    {0x1204, "Data do cheque inválida."},
    {0x1205, "Cheque não posicionado."},
    {0x1206, "Autenticação não permitida."},
    {0x1207, "Número de autenticações excedido."},
    {0xFFFF, "Erro desconhecido."},
};

int ValorHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A code or extension text: 4 hexadecimal digits become two bytes, 2 characters are the bytes.
std::string BytesDoCodigo(const std::string& texto, const char* mensagem) {
  const std::string t = rtl::Trim(texto);
  if (t.size() == 2) return t;
  if (t.size() != 4) throw EOrvoECFErro(mensagem);
  std::string bytes;
  for (size_t i = 0; i < 4; i += 2) {
    const int a = ValorHex(t[i]), b = ValorHex(t[i + 1]);
    if (a < 0 || b < 0) throw EOrvoECFErro(mensagem);
    bytes += static_cast<char>(a * 16 + b);
  }
  return bytes;
}

std::string HexMaiusculo(const std::string& bytes) {
  static const char* digitos = "0123456789ABCDEF";
  std::string r;
  for (unsigned char c : bytes) {
    r += digitos[c >> 4];
    r += digitos[c & 15];
  }
  return r;
}

// A hexadecimal text as a number; a text that is not one, or a number too large for a whole
// number, throws the run-time conversion error.
int32_t LerHex(const std::string& texto) {
  if (texto.empty()) throw EOrvoECFErro("'' is not a valid integer value");
  int32_t v = 0;
  for (char c : texto) {
    const int d = ValorHex(c);
    if (d < 0 || v > (INT32_MAX - d) / 16) throw EOrvoECFErro("'$" + texto + "' is not a valid integer value");
    v = v * 16 + d;
  }
  return v;
}

}  // namespace

std::string EscaparEpson(const std::string& bytes) {
  std::string r;
  r.reserve(bytes.size());
  for (unsigned char c : bytes) {
    if (Escapavel(c)) r += kEpsonESC;
    r += static_cast<char>(c);
  }
  return r;
}

std::string DesescaparEpson(const std::string& bytes) {
  std::string r;
  r.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == kEpsonESC && i + 1 < bytes.size() && Escapavel(static_cast<unsigned char>(bytes[i + 1]))) ++i;
    r += bytes[i];
  }
  return r;
}

std::string ChecksumEpson(const std::string& bytes) {
  uint32_t soma = 0;
  for (unsigned char c : bytes) soma += c;
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04X", soma & 0xFFFFu);
  return buf;
}

void DescricaoErroEpson(uint8_t grupo, uint8_t codigo, std::string& texto) {
  if (grupo == 0 && codigo == 0) {
    texto.clear();
    return;
  }
  const uint16_t chave = static_cast<uint16_t>(grupo * 256 + codigo);
  for (const ErroEpson& e : kErrosEpson)
    if (e.chave == chave) {
      texto = e.texto;
      return;
    }
}

int QuantidadeErrosEpson() { return static_cast<int>(std::size(kErrosEpson)); }
uint16_t ChaveErroEpson(int i) { return kErrosEpson[i].chave; }

// ---- The command ----

void TOrvoECFEpsonComando::SetComando(const std::string& AValue) {
  FSeq = FSeq < 255 ? static_cast<uint8_t>(FSeq + 1) : 129;
  const std::string bytes = BytesDoCodigo(AValue, "Comando Epson deve ter 4 Caracteres em Hexadecimal");
  FParams.Clear();
  FExtensao = std::string(2, '\0');
  TimeOut = 0;
  FComando = EscaparEpson(bytes);
}

void TOrvoECFEpsonComando::SetExtensao(const std::string& AValue) {
  FExtensao = EscaparEpson(BytesDoCodigo(AValue, "Extensao de Comando Epson deve ter 4 Caracteres em Hexadecimal"));
}

void TOrvoECFEpsonComando::AddParamString(const std::string& AString) { FParams.Add(EscaparEpson(AString)); }
void TOrvoECFEpsonComando::AddParamInteger(int32_t AInteger) { AddParamString(std::to_string(AInteger)); }

void TOrvoECFEpsonComando::AddParamDouble(int32_t Decimais, double ADouble) {
  // nearbyint rounds half to even in the default rounding mode.
  const double escalado = std::nearbyint(ADouble * std::pow(10.0, Decimais));
  AddParamString(std::to_string(static_cast<int32_t>(static_cast<int64_t>(escalado))));
}

void TOrvoECFEpsonComando::AddParamBool(bool ABool) { AddParamString(ABool ? "S" : "N"); }

void TOrvoECFEpsonComando::AddParamDateTime(char Tipo, rtl::TDateTime ADateTime) {
  AddParamString(rtl::FormatDateTime(Tipo == 'H' || Tipo == 'T' ? "hhnnss" : "ddmmyyyy", ADateTime));
}

std::string TOrvoECFEpsonComando::FrameEnvio() const {
  std::string frame;
  frame += kEpsonSTX;
  frame += static_cast<char>(FSeq);
  frame += FComando;
  frame += kEpsonFS;
  frame += FExtensao;
  for (int i = 0; i < FParams.Count(); ++i) {
    frame += kEpsonFS;
    frame += FParams[i];
  }
  frame += kEpsonETX;
  return frame + ChecksumEpson(frame);
}

std::string TOrvoECFEpsonComando::FrameEnvioDLL() const {
  std::string texto = HexMaiusculo(DesescaparEpson(FComando)) + "|" + HexMaiusculo(DesescaparEpson(FExtensao));
  for (int i = 0; i < FParams.Count(); ++i) {
    std::string campo = DesescaparEpson(FParams[i]);
    for (char& c : campo)
      if (c == '|') c = '/';
    texto += "|" + campo;
  }
  return texto;
}

// ---- The reply ----

void TOrvoECFEpsonResposta::Limpar() {
  FParams.Clear();
  FSeq = 0;
  FStatusPrinter = FStatusFiscal = 0;
  FRetorno.clear();
  FChkSum.clear();
  FResposta.clear();
}

void TOrvoECFEpsonResposta::SetResposta(const std::string& AValue) {
  Limpar();
  if (AValue.empty()) return;
  FResposta = AValue;
  if (AValue.size() >= 23 && AValue.compare(20, 3, "|:|") == 0) {
    DecodificarDLL();
    return;
  }
  if (AValue[0] != kEpsonSTX) throw EOrvoECFErro("Resposta inválida. Não inicia com STX (02)");
  if (AValue.size() < 5 || AValue[AValue.size() - 5] != kEpsonETX)
    throw EOrvoECFErro("Resposta inválida. Não finaliza com ETX (03)");
  if (!FVerificaChecksum || *FVerificaChecksum) {
    FChkSum = AValue.substr(AValue.size() - 4);
    if (ChecksumEpson(AValue.substr(0, AValue.size() - 4)) != FChkSum)
      throw EOrvoECFErro("Resposta inválida. CheckSum da Resposta não está correto.");
  }
  if (AValue.size() < 6) throw EOrvoECFErro("Resposta inválida. Num.Sequencia inválido");
  FSeq = static_cast<uint8_t>(AValue[1]);
  // Fields cut at every FS that is not escaped; an escaped byte is taken as data.
  const std::string corpo = AValue.substr(2, AValue.size() - 5 - 2);
  std::string campo;
  for (size_t i = 0; i < corpo.size(); ++i) {
    const char c = corpo[i];
    if (c == kEpsonESC && i + 1 < corpo.size() && Escapavel(static_cast<unsigned char>(corpo[i + 1]))) {
      campo += corpo[++i];
    } else if (c == kEpsonFS) {
      FParams.Add(campo);
      campo.clear();
    } else {
      campo += c;
    }
  }
  FParams.Add(campo);
  if (FParams.Count() < 4) throw EOrvoECFErro("Resposta Incompleta");
  auto status = [this](const char* mensagem) {
    try {
      return LerHex(HexMaiusculo(FParams[0]));
    } catch (const std::exception& e) {
      throw EOrvoECFErro(std::string(mensagem) + "\r\n" + e.what());
    }
  };
  FStatusPrinter = status("Resposta Inválida. Erro ao calcular Status da Impressora");
  FParams.Delete(0);
  FStatusFiscal = status("Resposta Inválida. Erro ao calcular Status Fiscal");
  FParams.Delete(0);
  FParams.Delete(0);
  if (FParams[0].empty()) throw EOrvoECFErro("Resposta Inválida. Erro ao calcular Cod.Retorno");
  FRetorno = HexMaiusculo(FParams[0]);
  FParams.Delete(0);
  if (FParams.Count() > 0 && FParams[0].empty()) FParams.Delete(0);
}

void TOrvoECFEpsonResposta::DecodificarDLL() {
  FStatusPrinter = LerHex(FResposta.substr(8, 4));
  FStatusFiscal = LerHex(FResposta.substr(12, 4));
  FRetorno = rtl::Utf8UpperCase(FResposta.substr(16, 4));
  const std::string dados = FResposta.substr(23);
  if (dados.empty()) return;
  size_t inicio = 0;
  for (;;) {
    const size_t barra = dados.find('|', inicio);
    FParams.Add(dados.substr(inicio, barra == std::string::npos ? std::string::npos : barra - inicio));
    if (barra == std::string::npos) break;
    inicio = barra + 1;
  }
}

// Empty only for the code of success (0000). A code the table lacks, or one that is no code,
// is an error all the same: the printer did not say the command was done.
std::string TOrvoECFEpsonResposta::DescRetorno() const {
  static constexpr const char* kIlegivel = "Código de retorno ilegível.";
  if (FRetorno.size() != 4) return kIlegivel;
  const int a = ValorHex(FRetorno[0]), b = ValorHex(FRetorno[1]), c = ValorHex(FRetorno[2]), d = ValorHex(FRetorno[3]);
  if (a < 0 || b < 0 || c < 0 || d < 0) return kIlegivel;
  std::string texto = "Código de retorno fora da tabela da impressora.";
  DescricaoErroEpson(static_cast<uint8_t>(a * 16 + b), static_cast<uint8_t>(c * 16 + d), texto);
  return texto;
}

}  // namespace orvo::ecf
