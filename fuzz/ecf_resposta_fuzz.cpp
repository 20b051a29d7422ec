// The replies of every fiscal printer's driver, read without a serial port: the first byte of the
// input chooses the driver's reply reader, the rest is the bytes the printer sent. A reply the
// reader refuses is refused with the driver's message.
#include <stdexcept>
#include <string>

#include "ecf/daruma/orvo_ecf_daruma.h"
#include "ecf/dataregis/orvo_ecf_dataregis.h"
#include "ecf/epson/epson_protocolo.h"
#include "ecf/escecf/escecf_protocolo.h"
#include "ecf/fiscnet/fiscnet_comando.h"
#include "ecf/ncr/orvo_ecf_ncr.h"
#include "ecf/swedastx/orvo_ecf_swedastx.h"
#include "ecf/urano/orvo_ecf_urano.h"
#include "fuzz/alvo_fuzz.h"

namespace {

using namespace orvo::ecf;

enum Leitor : uint8_t { kDaruma, kDataRegis, kEpson, kEpsonSemSoma, kEscECF, kFiscNET, kNCR, kSwedaSTX, kUrano, kLeitores };

void Ler(uint8_t escolha, const std::string& r) {
  switch (escolha % kLeitores) {
    case kDaruma:
      (void)TOrvoECFDaruma::ExtraiResposta(r);
      break;
    case kDataRegis:
      (void)TOrvoECFDataRegis::ExtrairResposta(r);
      break;
    case kEpson:
    case kEpsonSemSoma: {
      const bool verificar = escolha % kLeitores == kEpson;
      TOrvoECFEpsonResposta resposta(&verificar);
      resposta.SetResposta(r);
      (void)resposta.DescRetorno();
      for (int i = 0; i <= resposta.Params().Count(); ++i) (void)resposta.Param(i);
      break;
    }
    case kEscECF: {
      TOrvoECFEscECFResposta resposta;
      resposta.SetResposta(r);
      for (int i = 0; i <= resposta.Params().Count(); ++i) (void)resposta.Param(i);
      break;
    }
    case kFiscNET: {
      TOrvoECFFiscNETResposta resposta;
      resposta.SetResposta(r);
      break;
    }
    case kNCR: {
      TOrvoECFNCRResposta resposta;
      resposta.SetResposta(r);
      (void)resposta.DescRetorno();
      for (size_t i = 0; i < resposta.Params().size(); ++i) (void)resposta.Param(i);
      break;
    }
    case kSwedaSTX:
      (void)TOrvoECFSwedaSTX::ExpandeRepeticoes(TOrvoECFSwedaSTX::ExtraiTextoDosBlocos(r));
      (void)TOrvoECFSwedaSTX::RemoveBlocosDeEstado(r);
      break;
    default:
      (void)TOrvoECFUrano::MensagemStatus(r);
      break;
  }
}

std::string Byte(int b) { return std::string(1, static_cast<char>(b)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  try {
    Ler(data[0], std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  } catch (const std::exception&) {
    // A malformed reply is refused with the driver's message.
  }
  return 0;
}

std::vector<std::string> SementesDoAlvo() {
  // Epson: status words C0 01 / 00 05, return code, fields (one escaped), its checksum.
  std::string epson = "\x02\x82" + Byte(0) + "\x05\x1C\xC0\x01\x1C" + Byte(0) + Byte(0) + "\x1C\x01\x02\x1C\x1C" "12\x1B\x1C" "3\x1C" "ok\x03";
  epson += ChecksumEpson(epson);
  // ESC/ECF: a data block "12|34" with its sum, and a 6-byte status answer.
  std::string escecf = "\x04\x05\x1A" + Byte(0) + Byte(0) + "\x01" + std::string(3, '\0') + "\x05" + Byte(0) + "12|34";
  unsigned soma = 0;
  for (size_t i = 1; i < escecf.size(); ++i) soma += static_cast<unsigned char>(escecf[i]);
  escecf += Byte(static_cast<int>(soma & 0xFF));
  // NCR: a refusal (CAN) and a packet of command 1 with its sum.
  std::string ncr = "\x01\x01\x01\x03" + Byte(0) + "ABC";
  unsigned soma_ncr = 0;
  for (size_t i = 1; i < ncr.size(); ++i) soma_ncr += static_cast<unsigned char>(ncr[i]);
  ncr += Byte(static_cast<int>(soma_ncr & 0xFF));
  return {Byte(kDaruma) + ":0000000\r",
          Byte(kDaruma) + "::12345678\r\n",
          Byte(kDataRegis) + "\xFE" "abcDADOS\x1A" "x\r",
          Byte(kDataRegis) + "\xFE" "abcLINHA1XX\r\xFE" "abcLINHA2XX\r",
          Byte(kEpson) + epson,
          Byte(kEpsonSemSoma) + "00000000000DC0080304|:|a|b||c",
          Byte(kEscECF) + escecf,
          Byte(kEscECF) + "\x11\x0F\x02\x03\x04\x05",
          Byte(kFiscNET) + "{4;0;ValorInteiro=12;16}",
          Byte(kFiscNET) + "{5;1;NomeTexto=\"a#b\";20}",
          Byte(kNCR) + ncr,
          Byte(kNCR) + "\x18" "xx07",
          Byte(kSwedaSTX) + "\x02" "0001>RELATORIO\x03" "\x02" "0002!110\x03" "\x02" "0003>~3X\x03",
          Byte(kUrano) + "!",
          Byte(kUrano) + "$"};
}
